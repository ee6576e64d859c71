// The SVG pictures of the toolbar icons: the reader's shapes, paths and
// transforms drawn where they belong, what it refuses, and every shipped
// icon readable, distinct and sharp at the sizes a toolbar asks for.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <set>

#include "app/menu_table.h"
#include "common/test_support.h"
#include "platform/svg_icon.h"

namespace kest::test {
namespace {

using platform::SvgPicture;

QImage draw(const char* svg, int size = 20) {
    SvgPicture p;
    QString why;
    EXPECT_TRUE(p.load(svg, &why)) << why.toStdString();
    return p.image(size, size);
}

TEST(SvgIcons, ShapesAndPathsLandWhereTheyBelong) {
    // Left half red (a rectangle), right half blue (a relative path), a
    // green horizontal line 2 units wide through the middle of the left half.
    const QImage img = draw(R"svg(<svg viewBox="0 0 10 10">
        <rect x="0" y="0" width="5" height="10" fill="#ff0000"/>
        <path d="M5 0 h5 v10 h-5 z" fill="#00f"/>
        <line x1="0" y1="2" x2="4" y2="2" stroke="green" stroke-width="2"/>
    </svg>)svg");
    EXPECT_EQ(img.pixelColor(2, 15), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(17, 15), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(3, 4), QColor(0, 128, 0));
    EXPECT_EQ(img.pixelColor(3, 7), QColor(255, 0, 0));  // below the line (y 1..3 units)
}

TEST(SvgIcons, TransformsAndInheritedStylesApply) {
    // The left-half rectangle turned a quarter clockwise about the centre
    // covers the top half; the group's fill is inherited, its opacity halves.
    const QImage img = draw(R"svg(<svg viewBox="0 0 10 10">
        <g fill="#ff0000" transform="rotate(90 5 5)"><rect x="0" y="0" width="5" height="10"/></g>
        <g opacity="0.5"><circle cx="5" cy="8" r="1" fill="#000000"/></g>
    </svg>)svg");
    EXPECT_EQ(img.pixelColor(10, 3), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(10, 13).alpha(), 0);
    EXPECT_NEAR(img.pixelColor(10, 16).alpha(), 128, 2);
    // Scale and translate.
    const QImage moved = draw(R"svg(<svg viewBox="0 0 10 10">
        <rect x="0" y="0" width="1" height="1" fill="#0000ff" transform="translate(8 8) scale(2)"/></svg>)svg");
    EXPECT_EQ(moved.pixelColor(19, 19), QColor(0, 0, 255));
    EXPECT_EQ(moved.pixelColor(15, 15).alpha(), 0);
}

TEST(SvgIcons, PicturesOutsideTheSubsetAreRefusedWithTheReason) {
    struct Case {
        const char* svg;
        const char* reason;
    };
    const Case cases[] = {
        {R"svg(<svg viewBox="0 0 10 10"><path d="M0 0 A 1 1 0 0 0 5 5"/></svg>)svg",
         "command A not supported"},
        {R"svg(<svg viewBox="0 0 10 10"><text x="1" y="1">A</text></svg>)svg",
         "element <text> not supported"},
        {R"svg(<svg viewBox="0 0 10 10"><rect width="2" height="2" fill="hsl(0,1,1)"/></svg>)svg",
         "attribute fill"},
        {R"svg(<svg width="10" height="10"><rect width="2" height="2"/></svg>)svg", "viewBox"},
        {R"svg(<svg viewBox="0 0 10 10"><path d="5 5 L 2"/></svg>)svg", "begin with a command"},
        {R"svg(<svg viewBox="0 0 10 10"><path d="M1 1 L 2"/></svg>)svg", "coordinates missing"},
        {R"svg(<svg viewBox="0 0 10 10"><path d="M1 1 L2 2 Z 3 3"/></svg>)svg", "begin with a command"},
        {R"svg(<svg viewBox="0 0 10 10"><rect width="2" height="2")svg", "SVG text"},
        {R"svg(<html/>)svg", "not an SVG picture"},
    };
    for (const Case& c : cases) {
        SvgPicture p;
        QString why;
        EXPECT_FALSE(p.load(c.svg, &why)) << c.svg;
        EXPECT_TRUE(why.contains(c.reason)) << c.svg << " -> " << why.toStdString();
        EXPECT_TRUE(p.isNull());
    }
}

TEST(SvgIcons, EveryToolbarIconIsReadableDistinctAndSharp) {
    std::vector<platform::ToolButtonSpec> buttons = kest::app::mainToolBarButtons();
    for (const auto& b : kest::app::animationToolBarButtons()) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 36u);
    std::set<std::string> names;
    std::set<QByteArray> pictures;
    for (const auto& b : buttons) {
        names.insert(b.icon);
        QFile f(":/icons/" + QString::fromStdString(b.icon) + ".svg");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << b.icon;
        SvgPicture p;
        QString why;
        ASSERT_TRUE(p.load(f.readAll(), &why)) << b.icon << ": " << why.toStdString();
        EXPECT_EQ(p.viewBox(), QRectF(0, 0, 24, 24)) << b.icon;
        for (int size : {16, 24, 48}) {
            const QImage img = p.image(size, size);
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) opaque += img.pixelColor(x, y).alpha() > 200 ? 1 : 0;
            // Enough ink to be seen, and not a filled square.
            EXPECT_GT(opaque, size * size / 12) << b.icon << " at " << size;
            EXPECT_LT(opaque, size * size) << b.icon << " at " << size;
        }
        const QImage img = p.image(24, 24);
        pictures.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(names.size(), buttons.size());     // one icon per button
    EXPECT_EQ(pictures.size(), buttons.size());  // no two alike

    // The icon: drawn at the device pixels of a high-density screen, and
    // pale grey when its button is disabled.
    const QIcon icon = platform::svgIcon(":/icons/anim_stop.svg");
    ASSERT_FALSE(icon.isNull());
    const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(sharp.size(), QSize(48, 48));
    const QColor on = icon.pixmap(QSize(24, 24)).toImage().pixelColor(12, 12);
    const QColor off = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage().pixelColor(12, 12);
    EXPECT_GT(on.red(), on.green() + 100);  // the red stop square
    EXPECT_LE(std::abs(off.red() - off.green()), 2);
    EXPECT_TRUE(platform::svgIcon(":/icons/no_such_icon.svg").isNull());
}

}  // namespace
}  // namespace kest::test
