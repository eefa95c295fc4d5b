// Reading monitor.ini: our reader against the platform's, and many rules.
#include "tests/bench/rows.h"

#include "tests/bench/bench_support.h"
#include "rules/rule_set.h"
#include "settings/ini_file.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

// A monitor.ini of 1000 names read as a monitor pass reads it: the key list
// and the value of every name. Our reader reads the file once for all of
// them; beside it, the platform's reader asked for the list and for each
// value, as the monitor once did, in the same run.
void SettingsRead(int repeats)
{
    const ScratchDirectory scratch;
    const std::string ini = scratch.File("monitor.ini");
    std::string text = "[Properties]\nUpdateTime=0\n[Windows]\n";
    for (int i = 0; i < 1000; ++i) text += "Bench window " + std::to_string(i) + "=128\n";
    std::ofstream(ini, std::ios::trunc) << text;
    std::vector<double> ours, platform, ratios;
    for (int i = 0; i < repeats; ++i) {
        double start = Now();
        const IniDocument document = TIniFile(ini).Read();
        TStringList names;
        ReadSection(document, "Windows", names);
        std::int64_t sum = 0;
        for (int n = 0; n < names.Count(); ++n) sum += ReadInteger(document, "Windows", names.Items()[static_cast<std::size_t>(n)], 256);
        ours.push_back(Now() - start);
        start = Now();
        std::vector<char> list(16384);
        const DWORD copied = GetPrivateProfileStringA("Windows", nullptr, "", list.data(), 16384, ini.c_str());
        for (DWORD at = 0; at < copied && list[at];) {
            char value[2048];
            GetPrivateProfileStringA("Windows", list.data() + at, "", value, sizeof value, ini.c_str());
            sum -= std::atoi(value);
            at += static_cast<DWORD>(std::strlen(list.data() + at)) + 1;
        }
        platform.push_back(Now() - start);
        ratios.push_back(ours.back() / platform.back());
        if (sum != 0) std::fprintf(stderr, "the readers disagree\n");
    }
    std::printf("| monitor.ini of 1000 names: key list and every value | %s | platform's reader %s | %s | at most "
                "1.0 |\n",
                Show(Summarise(ours), "ms").c_str(), Show(Summarise(platform), "ms").c_str(),
                Show(Summarise(ratios), "x").c_str());
}

// A monitor.ini of 5000 rule sections, read and its rules built as the
// monitor does at start and at every save.
void ManyRules(int repeats)
{
    const ScratchDirectory scratch;
    const std::string ini = scratch.File("monitor.ini");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[Rule " + std::to_string(i) + "]\nTitle=*bench rule " + std::to_string(i) + "*\nAlpha=200\n";
    std::ofstream(ini, std::ios::trunc) << text;
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const double start = Now();
        const RuleSet rules(RuleSectionsOf(TIniFile(ini).Read()));
        times.push_back(Now() - start);
        if (rules.Rules().size() != 5000) std::fprintf(stderr, "%zu rules read\n", rules.Rules().size());
    }
    std::printf("| monitor.ini of 5000 rule sections, read and its rules built | %s | | | at most 50 ms |\n",
                Show(Summarise(times), "ms").c_str());
}
