// The program's own item kinds, read from item-list records.
#include <cstring>

#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/ItemList.h"
#include "game/framework/ProgramItemKinds.h"
#include "tests/framework/ProgramFixtures.h"

namespace {

// Each test needs a started program, because the creators look up fonts and the dispatcher in the
// running App.
class ProgramItemKindsTest : public ProgramTest {
  protected:
    void SetUp() override { StartProgram(); }
    // The creator over the fields of a record after its rectangle.
    std::unique_ptr<Drawable> Create(ItemCreator creator, const char* fields) {
        // The length leaves out the terminating zero, so the reader ends exactly after the last
        // field and a record cut short really runs out of text.
        TextReader reader(reinterpret_cast<const u8*>(fields), u32(std::strlen(fields)));
        const Rect rect{100, 50, 300, 90};
        // The caller owns what the creator returns. A refused record gives null, which the tests
        // compare directly.
        return std::unique_ptr<Drawable>(creator(7, &rect, &reader));
    }
};

// The fields after the text are font, justification and text colour. Font 77 is not loaded and the
// last record stops after its font, so both give null instead of a half-made caption.
TEST_F(ProgramItemKindsTest, ACaptionUsesTheTextPaletteAndNeedsALoadedFont) {
    auto item = Create(CreateCaptionItem, R"("Hello", 5, 1, 246)");
    auto* caption = dynamic_cast<Caption*>(item.get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->paletteSlot, 99u);
    EXPECT_EQ(caption->GetFont(), app().GetFont(5));
    EXPECT_EQ(caption->GetJustify(), 1);
    EXPECT_EQ(caption->GetTextColor(), 246);
    EXPECT_EQ(caption->GetBackColor(), 0);
    EXPECT_EQ(*caption->GetBounds(), (Rect{100, 50, 300, 90}));
    EXPECT_EQ(Create(CreateCaptionItem, R"("Hello", 77, 1, 246)"), nullptr);
    EXPECT_EQ(Create(CreateCaptionItem, R"("Hello", 5)"), nullptr);
}

TEST_F(ProgramItemKindsTest, AnImageButtonLiesWhereItsFaceIsWithTheProgramsCaptionColour) {
    auto item = Create(CreateImageButtonItem, R"('ANMC', "XX_HelpButton.amc", 5, "Help")");
    auto* button = dynamic_cast<ImageButton*>(item.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(*button->GetBounds(), *button->face->GetBounds());  // the record's rectangle is not used
    // The record's rectangle starts at 100, so 590 can only come from the face.
    EXPECT_EQ(button->GetBounds()->left, 590);
    EXPECT_EQ(button->hasCaption, 1);
    EXPECT_EQ(button->captionColour, 246);
    EXPECT_EQ(button->captionPaletteSlot, 99u);
    EXPECT_EQ(button->dispatcher, app().dispatcher);

    // Without a caption, font -1 is accepted. With an unloaded font the button is still made but
    // loses its caption. A real font with no text after it is an incomplete record and makes
    // nothing.
    struct Case {
        const char* fields;
        bool made;
    };
    for (const Case& c :
         {Case{R"('ANMC', "XX_HelpButton.amc", -1)", true}, Case{R"('ANMC', "XX_HelpButton.amc", 77, "Help")", true},
          Case{R"('ANMC', "XX_HelpButton.amc", 5)", false}}) {
        SCOPED_TRACE(c.fields);
        auto alone = Create(CreateImageButtonItem, c.fields);
        auto* faceOnly = dynamic_cast<ImageButton*>(alone.get());
        ASSERT_EQ(faceOnly != nullptr, c.made);
        if (faceOnly) {
            EXPECT_EQ(faceOnly->hasCaption, 0);  // a caption cannot draw without its font
        }
    }
}

TEST_F(ProgramItemKindsTest, ItemListsFindTheProgramsKindsByName) {
    // The list's own rectangle comes first, then for each item its number, kind name, rectangle
    // and the fields its creator reads. The lower-case "imagebutton" must still find the kind
    // registered as "ImageButton".
    const char list[] = R"({0,0,640,480},
        1, "imagebutton", {0,0,0,0}, 'ANMC', "XX_BackArrow.amc", -1,
        2, "Caption", {10,10,200,40}, "Label", 6, 0, 250)";
    ItemList items(list, sizeof list - 1, nullptr, false);
    EXPECT_NE(dynamic_cast<ImageButton*>(items.GetItem(1)), nullptr);
    EXPECT_NE(dynamic_cast<Caption*>(items.GetItem(2)), nullptr);
}

}  // namespace
