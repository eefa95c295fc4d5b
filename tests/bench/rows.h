// The rows of the benchmark table, each printed as soon as it is measured,
// each against a floor measured in the same run.
#pragma once

#include <string>

// The one-shot, the monitor's passes and rules, and the idle monitor.
void OneShot(int repeats);
void MonitorPass(int repeats);
void RulePass(int repeats);
void MatchingRulePass(int repeats);
void IdleMonitor(int seconds, const char* what, const std::string& settings);
// Many windows of another process under one rule.
void CrowdScale(int count);
void CrowdArrival(int count);

// Reading monitor.ini.
void SettingsRead(int repeats);
void ManyRules(int repeats);

// From what a user does to the window's new look.
void RuleLatency(int trials);
void StoreFrameLatency(int trials);
void HotkeyLatency(int trials);
void ClickSwapLatency(int trials);
void RememberLatency(int trials);
void RememberLargeFileAnswer(int trials);
void WheelLatency(int trials);
void PeekLatency(int trials);
void PauseLatency(int trials);
void FadeCpu(int trials);
void HoverLatency(int trials);
void PanelLatency(int trials);

// The finder's search.
void FinderSearch(int repeats);
