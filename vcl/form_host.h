// FormHost: what a form needs of the application that owns it: the error
// display, notices, word that its window is gone, and the common controls.
// TApplication is the host; forms know it only through this, so that the
// form and the application object do not depend on each other.
#pragma once

#include "text/exception.h"
#include "text/callback.h"

#include <string>

class TForm;

class FormHost {
public:
    virtual void ShowException(const Exception& e) = 0;
    // A warning box that does not stop the program; one at a time, a newer
    // one of the same topic taking the place of one still waiting.
    virtual void ShowNotice(const std::string& text, const std::string& topic) = 0;
    // The topic's notice is out of date (what it named is mended): its box
    // closes, and one still waiting is dropped.
    virtual void WithdrawNotice(const std::string& topic) = 0;
    // Where every notice and error shown goes too, as a line of text.
    virtual void LogTo(Callback<void(const std::string& line)> log) = 0;
    // Called by a form whose window is being destroyed.
    virtual void FormDestroyed(const TForm& form) = 0;
    // Makes the common controls' window classes of `classes` (ICC_ flags)
    // there, from comctl32, which then stays for as long as the host: the
    // controls' windows may outlive the objects that made them. False when
    // the system has none. Only forms that show such a control load it.
    virtual bool UseCommonControls(unsigned long classes) = 0;

protected:
    ~FormHost() = default;
};
