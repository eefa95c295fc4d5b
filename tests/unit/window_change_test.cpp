/*
 * Checks the WindowChange values that describe an edit of a window's extended style and layered
 * attributes, without touching a real window. ChangedStyle applies a change to given style bits,
 * so the tests can compare the outcome of applying, restoring, combining and putting back.
 * HasFoundLook is then tested as the check that a window looks as it was found.
 */
#include "looks/window_change.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowChange, ApplyAlphaMarksLayeredAndSetsTheLowEightBits)
{
    const WindowChange change = ApplyAlphaChange(300);
    EXPECT_EQ(change.setBits, kLayeredFlag);
    EXPECT_EQ(change.clearBits, 0u);
    ASSERT_TRUE(change.attributes);
    // 300 is 0x12C, and its low eight bits, 0x2C, are 44.
    EXPECT_EQ(change.attributes->alpha, 44);
    EXPECT_EQ(change.attributes->flags, kAlphaAttribute);
    EXPECT_EQ(ChangedStyle(0x108, change), 0x80108u);
    EXPECT_EQ(ChangedStyle(0x80108, RestoreChange()), 0x108u);
}

// Two changes combined leave the window as the two made one after the other.
TEST(WindowChange, CombinedTheLaterWinsWhereBothTouch)
{
    const WindowChange restoreThenApply = Combine(RestoreChange(), ApplyAlphaChange(90));
    EXPECT_EQ(ChangedStyle(0, restoreThenApply), kLayeredFlag);
    EXPECT_EQ(restoreThenApply.attributes->alpha, 90);

    const WindowChange applyThenRestore = Combine(ApplyAlphaChange(90), RestoreChange());
    // The later restore clears the layered bit that the earlier change set, and 0x100, which
    // neither touches, stays.
    EXPECT_EQ(ChangedStyle(kLayeredFlag | 0x100, applyThenRestore), 0x100u);

    WindowChange onTop;
    onTop.topmost = true;
    onTop.setBits = kTransparentFlag;
    const WindowChange both = Combine(onTop, SetOpacityChange(10));
    EXPECT_EQ(both.topmost, std::optional<bool>(true));
    // SetOpacityChange adds no style bit of its own, which is why it takes MarkLayeredChange
    // before it to equal ApplyAlphaChange below.
    EXPECT_EQ(both.setBits, kTransparentFlag);
    EXPECT_EQ(both.attributes->alpha, 10);

    const WindowChange markThenOpacity = Combine(MarkLayeredChange(), SetOpacityChange(128));
    EXPECT_EQ(markThenOpacity, ApplyAlphaChange(128));
}

TEST(WindowChange, PutBackGivesTheLayeredStateAndTheAttributesThatWereFound)
{
    const WindowChange plain = PutBackChange(WindowLook{0x100, std::nullopt});
    // The window was found without the layered bit, so putting it back clears that bit and has no
    // attributes to give.
    EXPECT_EQ(ChangedStyle(kLayeredFlag | 0x100, plain), 0x100u);
    EXPECT_FALSE(plain.attributes);

    const LayeredAttributes own{0x00FF00, 77, 3};
    const WindowChange layered = PutBackChange(WindowLook{kLayeredFlag, own});
    EXPECT_EQ(ChangedStyle(0, layered), kLayeredFlag);
    EXPECT_EQ(layered.attributes, std::optional<LayeredAttributes>(own));
    EXPECT_FALSE(layered.topmost);
}

// The look as found, bit by bit: a layered window's opacity counts, a
// drawn one's (no attributes) does not.
TEST(WindowChange, HasFoundLookComparesTheLookThatIsGivenBack)
{
    const WindowLook plain{0x100, std::nullopt};
    const WindowLook own{0x100 | kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}};
    EXPECT_TRUE(HasFoundLook(plain, plain));
    EXPECT_TRUE(HasFoundLook({0x100 | 0x4, std::nullopt}, plain)); // other bits are not the look
    EXPECT_FALSE(HasFoundLook({0x100 | kTopmostFlag, std::nullopt}, plain));
    EXPECT_FALSE(HasFoundLook({0x100 | kTransparentFlag, std::nullopt}, plain));
    EXPECT_FALSE(HasFoundLook(own, plain));
    EXPECT_TRUE(HasFoundLook(own, own));
    EXPECT_FALSE(HasFoundLook({own.exStyle, LayeredAttributes{0, 150, kAlphaAttribute}}, own));
    // The found look holds no attributes, so the opacity of 150 is not compared; against own,
    // whose alpha is 200, the same look fails.
    EXPECT_TRUE(HasFoundLook({own.exStyle, LayeredAttributes{0, 150, kAlphaAttribute}}, {own.exStyle, std::nullopt}));
}

} // namespace
