// TOpaluneMonitor: the monitor window. At creation it reads the names of the
// "Windows" section of monitor.ini and the pass interval, and makes the first
// pass; every Timer1 tick sets each listed window that is found to the value
// the file gives it as last read (the rules' watch reads a saved file again,
// on a thread of its own); a listed window too busy to answer is set again
// a moment later, and one that refuses is named once, as the rules' are.
// It hides itself three seconds after creation; clicks on
// the tray icon show, hide or close it. The rules of monitor.ini, where it
// has any, keep matching windows at their opacities between the passes;
// its [Hotkeys], where it has them, act on the window in front. Paused, it
// gives back every window it changed and changes nothing until resumed; a
// peek shows every window as found while its key is held. Its own menu
// (monitor/monitor_menu.h) is on its picture and in its system menu; from
// it a window is chosen with the mouse (panel/window_pick.h) and set in its
// panel (panel/window_panel.h), which holds it as the keys do, with or
// without [Hotkeys] or monitor.ini.
#pragma once

#include "settings/ini_file.h"
#include "hotkeys/hotkeys.h"
#include "monitor/monitor_log.h"
#include "monitor/monitor_menu.h"
#include "monitor/settings_editor.h"
#include "monitor/tray_icon.h"
#include "panel/window_panels.h"
#include "panel/window_pick.h"
#include "rule_engine/rule_engine.h"
#include "looks/found_looks.h"
#include "transparency/give_backs.h"
#include "transparency/refusal_mail.h"
#include "desktop/mouse_hook.h"
#include "transparency/window_changer.h"
#include "vcl/form.h"
#include "vcl/image.h"
#include "vcl/popup_menu.h"
#include "vcl/string_list.h"
#include "vcl/timer.h"

#include <memory>
#include <vector>

class TOpaluneMonitor : public TForm {
public:
    explicit TOpaluneMonitor(FormHost& application);
    ~TOpaluneMonitor() override;

    TTimer Timer1;
    TImage Image1;
    TTimer Timer2;
    TRxTrayIcon RxTrayIcon1;
    TPopupMenu PopupMenu1; // on the picture and in the system menu

    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void RxTrayIcon1Click(TRxTrayIcon& sender, TMouseButton button, TShiftState shift, int x, int y);
    std::vector<TMenuItem> PopupMenu1Popup();

protected:
    void OnCreate() override { FormCreate(); }
    void OnEndSession() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartLog(const std::string& path);
    std::unique_ptr<RuleEngine> MakeRules();
    std::unique_ptr<Hotkeys> MakeHotkeys(const IniDocument& settings);
    // Pauses or resumes the monitor's changes: the note to show.
    std::string TogglePause();
    void Peek(bool asFound);
    void SetNamedWindows(const std::vector<HWND>* only);
    void NamedWindowsNormal();
    std::vector<HeldWindow> HeldWindows();
    void ChooseWindow();
    void OpenPanel(HWND window);
    // The keys, which the panels change windows through: made without any
    // key when monitor.ini has no [Hotkeys].
    Hotkeys& Hand();
    PanelActions MakePanelActions();
    std::string Folder() const;
    bool KeysHold(HWND window);
    bool NameFinds(HWND window);
    void GiveBackEverything();
    void TellFirstRun();
    // How many windows did not answer their give-back yet.
    void Owed(std::size_t owed);

    FoundLooks looks_; // outlives the rules and the keys, which give windows back through it
    WindowChanger changer_;
    GiveBacks giveBacks_; // what holders let go of, busy windows asked again until they answer
    MouseHooks mouse_;    // the one mouse hook of the rules' and the keys' watches
    std::unique_ptr<TIniFile> settings_;
    std::unique_ptr<TStringList> names_;
    std::vector<HWND> named_; // what the names found in the last pass
    RefusalMail namesMail_;   // how the names' changes went: refusals told, busy windows set again
    bool paused_ = false;
    bool peeking_ = false;
    MonitorLog log_;                                  // Log= in [Properties]; none without it
    std::string endReason_ = "its window was closed"; // what the log says at the end
    bool toldNoIcon_ = false; // the log says once that the icon is missing
    bool firstRun_ = false;   // started without monitor.ini: the icon says what to do, once
    RefusalsTold told_; // each refusal once for the whole run, whatever pauses come
    SettingsEditor editor_;
    std::unique_ptr<RuleEngine> rules_;
    std::unique_ptr<WindowPick> pick_;     // made at the first pick
    std::unique_ptr<WindowPanels> panels_; // made at the first panel
    std::unique_ptr<Hotkeys> hotkeys_; // goes first: what keys did is given back before the rules' looks
};

extern TOpaluneMonitor* OpaluneMonitor;
