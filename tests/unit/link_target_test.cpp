// A symbolic link's target read from its reparse data, as the file system
// lays it out: absolute and relative targets, network paths, and data that
// does not hold itself together.
#include "settings/link_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

void PutLittle(std::string& data, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) data += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The reparse data of a symbolic link with this substitute name (the name
// the system follows) and print name, laid out as the file system keeps it.
std::string LinkData(const std::u16string& substitute, const std::u16string& print, bool relative,
                     std::uint32_t tag = kSymbolicLinkTag)
{
    std::string names;
    for (const char16_t unit : substitute + print) PutLittle(names, unit, 2);
    std::string data;
    PutLittle(data, tag, 4);
    PutLittle(data, static_cast<std::uint32_t>(12 + names.size()), 2);
    PutLittle(data, 0, 2);
    PutLittle(data, 0, 2);                                                         // substitute offset
    PutLittle(data, static_cast<std::uint32_t>(substitute.size() * 2), 2);         // and length
    PutLittle(data, static_cast<std::uint32_t>(substitute.size() * 2), 2);         // print offset
    PutLittle(data, static_cast<std::uint32_t>(print.size() * 2), 2);              // and length
    PutLittle(data, relative ? 1 : 0, 4);
    return data + names;
}

struct LinkCase {
    const char* what;
    std::u16string substitute;
    bool relative;
    const char* expected; // null: no target
};

class SymbolicLinkTargetTable : public testing::TestWithParam<LinkCase> {};

TEST_P(SymbolicLinkTargetTable, NamesTheFileTheLinkPointsTo)
{
    const LinkCase& c = GetParam();
    const auto target = SymbolicLinkTarget("C:\\Tools\\Opalune\\monitor.ini", LinkData(c.substitute, u"shown", c.relative));
    if (c.expected)
        EXPECT_EQ(target, std::optional<std::string>(c.expected)) << c.what;
    else
        EXPECT_EQ(target, std::nullopt) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymbolicLinkTargetTable,
    testing::Values(LinkCase{"absolute", u"\\??\\D:\\Settings\\monitor.ini", false, "D:\\Settings\\monitor.ini"},
                    LinkCase{"on a share", u"\\??\\UNC\\server\\share\\monitor.ini", false, "\\\\server\\share\\monitor.ini"},
                    LinkCase{"relative", u"..\\Shared\\monitor.ini", true, "C:\\Tools\\Opalune\\..\\Shared\\monitor.ini"},
                    LinkCase{"beside it", u"other.ini", true, "C:\\Tools\\Opalune\\other.ini"},
                    LinkCase{"text in another script", u"\\??\\C:\\\u8A2D\u5B9A\\monitor.ini", false,
                             "C:\\\xE8\xA8\xAD\xE5\xAE\x9A\\monitor.ini"},
                    LinkCase{"a device path", u"\\Device\\HarddiskVolume2\\monitor.ini", false, nullptr},
                    LinkCase{"relative with a drive", u"C:monitor.ini", true, nullptr},
                    LinkCase{"relative from the root", u"\\monitor.ini", true, nullptr},
                    LinkCase{"with a control character", u"\\??\\D:\\mon\ritor.ini", false, nullptr},
                    LinkCase{"the prefix alone", u"\\??\\", false, nullptr},
                    LinkCase{"empty", u"", false, nullptr}));

TEST(SymbolicLinkTarget, ALinkInADrivesRootJoinsOnce)
{
    EXPECT_EQ(SymbolicLinkTarget("C:\\monitor.ini", LinkData(u"conf\\monitor.ini", u"", true)),
              std::optional<std::string>("C:\\conf\\monitor.ini"));
}

TEST(SymbolicLinkTarget, DataThatDoesNotHoldTogetherNamesNothing)
{
    const std::string link = LinkData(u"\\??\\D:\\monitor.ini", u"D:\\monitor.ini", false);
    // Another kind of reparse point (a folder's mount point) is no file link.
    EXPECT_EQ(SymbolicLinkTarget("C:\\monitor.ini", LinkData(u"\\??\\D:\\x", u"", false, 0xA0000003)), std::nullopt);
    // Cut anywhere, its names reach past its end.
    for (std::size_t size = 0; size < link.size(); ++size)
        EXPECT_EQ(SymbolicLinkTarget("C:\\monitor.ini", link.substr(0, size)), std::nullopt) << size;
    // A name of an odd number of bytes.
    std::string odd = link;
    odd[10] = 3;
    EXPECT_EQ(SymbolicLinkTarget("C:\\monitor.ini", odd), std::nullopt);
    EXPECT_EQ(SymbolicLinkTarget("C:\\monitor.ini", link), std::optional<std::string>("D:\\monitor.ini"));
}

} // namespace
