/*
 * Checks the OriginalCatalog and CatCatalog lookups and RenderStyle::hasOriginal.
 * OriginalCatalogTest copies the shared, mutable OriginalCatalog::all() list in SetUp and writes
 * it back in TearDown, so tests may push onto it or clear it. Lookups match ids exactly and with
 * case, return the first entry with that id, and give nothing for nullopt or an empty id.
 */
#include "Sprite/CatCatalog.h"
#include "Sprite/CatCharacter.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/OriginalCatalog.h"
#include "Sprite/OriginalCharacterSet2.h"
#include "Sprite/RenderStyle.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// A character with a fixed id and name and no frames, used only to fill catalogue entries.
class Stub final : public AnimatedCharacter {
public:
    Stub(QString id, QString name) : id_(std::move(id)), name_(std::move(name)) {}
    QString id() const override { return id_; }
    QString displayName() const override { return name_; }
    std::vector<Picture> frames(DogPose) const override { return {}; }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
    QSizeF imageSize() const override { return {34, 20}; }

private:
    QString id_, name_;
};

// Puts the originals' catalogue back as it was when the test ends.
class OriginalCatalogTest : public ::testing::Test {
protected:
    // Copies the list of shared pointers, so TearDown puts back the same character objects in the
    // same order.
    void SetUp() override { saved_ = OriginalCatalog::all(); }
    void TearDown() override { OriginalCatalog::all() = saved_; }

private:
    std::vector<AnimatedCharacterPtr> saved_;
};

} // namespace

TEST_F(OriginalCatalogTest, FindsByExactId)
{
    const auto& all = OriginalCatalog::all();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), AnimatedCharacterPtr(OriginalCharacterSet2::named(QStringLiteral("original-tan-cat"))));

    EXPECT_EQ(OriginalCatalog::character(QStringLiteral("original-tan-cat")), all.front());
    EXPECT_FALSE(OriginalCatalog::character(std::nullopt));
    // Near misses (empty, other case, an extra suffix, a cat id) all find nothing.
    for (const char* other : {"", "Original-Tan-Cat", "ORIGINAL-TAN-CAT", "original-tan-cat-hd", "cat-persian"})
        EXPECT_FALSE(OriginalCatalog::character(QString::fromUtf8(other))) << other;

    // Colours are laid on top by the caller; the catalogue keeps the plain one.
    const auto shown = CharacterColors::apply(ColorChoice{{QStringLiteral("fur"), RGBColor(9, 9, 9)}}, all.front());
    EXPECT_EQ(shown->id(), all.front()->id());
    // A recoloured character keeps the original's id, so looking it up still gives the plain
    // catalogue entry.
    EXPECT_EQ(OriginalCatalog::character(shown->id()), all.front());
}

TEST_F(OriginalCatalogTest, AppendedCharactersAreFoundAndTheEarlierWins)
{
    const auto first = std::make_shared<const Stub>(QStringLiteral("pack-star"), QStringLiteral("Star"));
    const auto second = std::make_shared<const Stub>(QStringLiteral("pack-star"), QStringLiteral("Star 2"));
    const auto tan = std::make_shared<const Stub>(QStringLiteral("original-tan-cat"), QStringLiteral("Impostor"));
    EXPECT_FALSE(OriginalCatalog::character(QStringLiteral("pack-star")));
    OriginalCatalog::all().push_back(first);
    OriginalCatalog::all().push_back(second);
    // Appended after the built-in entries, so it comes second for its id.
    OriginalCatalog::all().push_back(tan);
    // Of two entries with one id, the earlier one is returned.
    EXPECT_EQ(OriginalCatalog::character(QStringLiteral("pack-star")), first);
    // The appended impostor cannot shadow the built-in tan cat.
    EXPECT_NE(OriginalCatalog::character(QStringLiteral("original-tan-cat")), tan);
}

TEST_F(OriginalCatalogTest, HasOriginalPairsPixelAndSmoothTwins)
{
    EXPECT_TRUE(RenderStyle::hasOriginal(QStringLiteral("original-tan-cat")));
    EXPECT_FALSE(RenderStyle::hasOriginal(QStringLiteral("original-tan-cat-hd")));
    EXPECT_FALSE(RenderStyle::hasOriginal(QStringLiteral("Original-tan-cat")));
    // hasOriginal reads the live list: the suffixed id counts once an entry with that exact id is
    // present, even with an empty name.
    OriginalCatalog::all().push_back(std::make_shared<const Stub>(QStringLiteral("original-tan-cat-hd"), QString()));
    EXPECT_TRUE(RenderStyle::hasOriginal(QStringLiteral("original-tan-cat-hd")));
    // Cats are not originals.
    EXPECT_FALSE(RenderStyle::hasOriginal(QStringLiteral("cat-persian")));

    // With the list emptied, even the built-in id is neither found nor an original.
    OriginalCatalog::all().clear();
    EXPECT_FALSE(RenderStyle::hasOriginal(QStringLiteral("original-tan-cat")));
    EXPECT_FALSE(OriginalCatalog::character(QStringLiteral("original-tan-cat")));
}

TEST(CatCatalog, HoldsTheCatPresetsInOrder)
{
    const auto& all = CatCatalog::all();
    const auto& presets = CatCharacter::presets();
    // CatCatalog holds the preset pointers themselves, in preset order.
    ASSERT_EQ(all.size(), presets.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], AnimatedCharacterPtr(presets[i]));

    EXPECT_EQ(CatCatalog::character(QStringLiteral("cat-korean-shorthair")), all.front());
    EXPECT_EQ(CatCatalog::character(presets.back()->id()), all.back());
    EXPECT_FALSE(CatCatalog::character(std::nullopt));
    for (const char* other : {"", "korean-shorthair", "Cat-korean-shorthair", "original-tan-cat"})
        EXPECT_FALSE(CatCatalog::character(QString::fromUtf8(other))) << other;
    // Finding a cat draws nothing yet.
    EXPECT_FALSE(static_cast<const CatCharacter&>(*CatCatalog::character(presets[5]->id())).isRendered());
}
