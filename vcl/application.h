// TApplication: the application object. It owns a hidden application window
// and every form; the first form created is the main window, and closing it
// ends Run. Message boxes and the exception display go through it. The
// application window is made when a form or a message box first needs it,
// so that a run that only changes another window opens no window at all.
#pragma once

#include "vcl/form_host.h"
#include "runtime/notice_boxes.h"
#include "runtime/system_library.h"
#include "vcl/window.h"
#include "text/callback.h"

#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication : public Window, public FormHost {
public:
    TApplication() = default;
    ~TApplication() override;

    void Initialize();

    // Builds the form from its stored design, stores it in `global` and runs
    // its creation handler before returning.
    template <class Form>
    void CreateForm(Form*& global)
    {
        CreateApplicationWindow();
        auto form = std::make_unique<Form>(*this);
        global = form.get();
        TForm* created = form.get();
        forms_.push_back(std::move(form));
        if (!mainForm_) mainForm_ = created;
        Build(*created);
    }

    // Shows the main window and processes messages until it is closed.
    void Run();

    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    void ShowException(const Exception& e) override;
    // A warning box with the application title as caption, shown on a thread
    // of its own: the program goes on while it is open (NoticeBoxes).
    void ShowNotice(const std::string& text, const std::string& topic) override;
    void WithdrawNotice(const std::string& topic) override;
    void LogTo(Callback<void(const std::string& line)> log) override
    {
        log_ = std::move(log);
        notices_.OnProblem(log_);
    }

    void FormDestroyed(const TForm& form) override;
    bool UseCommonControls(unsigned long classes) override;

protected:
    // Failures reported from callbacks (ReportError), and lines for the log.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Build(TForm& form); // out of line: TForm is incomplete in this header
    void CreateApplicationWindow();
    HWND BoxOwner();

    std::string title_;
    Callback<void(const std::string& line)> log_;
    NoticeBoxes notices_;
    std::unique_ptr<SystemLibrary> commonControls_; // made before the forms' windows, gone after them
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};
