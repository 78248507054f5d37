// The repaint draws texts from glyphs it shaped once: the picture of a plan full of texts, at
// many sizes (glyphs from the raster engine's cache and, above its size, outlines), angles,
// alignments, colours and raster operations, is pixel for pixel the picture QPainter::drawText
// paints for the same texts in the same fonts at the same points, at the first repaint and the
// next.

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/TextItem.h"
#include "support/TextRecordingSurface.h"
#include "view/ViewTestSupport.h"
#include "view/WindowDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A plan window of 640 x 480 pixels showing (0, 0) to (64, 48) without its grid.
struct Plan {
    CProject project;
    std::unique_ptr<CDrawWnd> wnd;
    Plan()
    {
        SetCurrentProject(&project);
        wnd = std::make_unique<CDrawWnd>(nullptr, 0, "plan");
        wnd->SetClientSize(kWidth, kHeight);
        wnd->SetGridShown(false);
        wnd->SetViewRect(0.0, 0.0, 64.0, 48.0);
    }
    ~Plan()
    {
        wnd.reset();
        SetCurrentProject(nullptr);
    }
    void Add(CScriptedObject::Script script)
    {
        CScriptedObject::Add(*wnd, ++ids, std::move(script))->SetBox({0.0, 0.0, 64.0, 48.0});
    }
    QImage Repaint()
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CScreenDevice screen(wnd.get(), &painter);
        wnd->OnPaint(screen);
        return image;
    }
    // The texts of a repaint, each drawn by drawText in the font, colour and transform the
    // device asked for, over the picture of the plan without them.
    QImage DrawnByDrawText(const QImage& withoutTexts)
    {
        CTextRecordingSurface surface(kWidth, kHeight);
        {
            QPainter painter(&surface);
            CScreenDevice screen(wnd.get(), &painter);
            wnd->OnPaint(screen);
        }
        QImage image = withoutTexts;
        QPainter painter(&image);
        for (const PLACED_TEXT& t : surface.Texts()) {
            painter.setTransform(t.transform);
            painter.setFont(t.font);
            painter.setPen(t.colour);
            painter.setCompositionMode(t.mode);
            painter.setRenderHints(t.hints);
            painter.setRenderHints(~t.hints, false);
            painter.drawText(t.at, t.text);
        }
        return image;
    }
    int32_t ids = 0;
};

struct TEXT_SPEC {
    std::string text;
    double x, y, height, angle;
    int32_t align;
    int32_t colour = 7;
    bool underline = false;
    int rop = R2_COPYPEN;
};

void DrawSpec(COutputDevice& d, const TEXT_SPEC& s)
{
    TEXT_ITEM item;
    InitTextItem(item);
    item.text = s.text.c_str();
    item.x = s.x;
    item.y = s.y;
    item.height = s.height;
    item.angle = s.angle;
    item.hAlign = s.align;
    item.colour = s.colour;
    item.font.underline = s.underline ? 1 : 0;
    const int previous = d.SetROP2(s.rop);
    d.DrawText(&item);
    d.SetROP2(previous);
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

int Painted(const QImage& image)
{
    return image.width() * image.height() - DifferingPixels(image, [&] {
               QImage white(image.size(), image.format());
               white.fill(Qt::white);
               return white;
           }());
}

TEST(ScreenDeviceTexts, RepaintDrawsEveryTextAsDrawTextDoes)
{
    const std::vector<std::string> words = {"Oda 12",  "15.21 m2", "4.00",  "Kat",  "WC",
                                            "Salon 3", "y=1.25",   "ÇĞİÖŞÜ", "Ab",  "  iç  "};
    // Heights from 4 to about 110 pixels: more fonts than the device keeps, and the largest
    // above the size the raster engine keeps glyph images for.
    const double heights[] = {0.3, 0.45, 0.6, 0.8, 1.0, 1.3, 1.7, 2.2, 3.0, 4.5, 8.0};
    const double angles[] = {0.0, 90.0, 30.0, -45.0, 180.0, 12.3, 725.0};
    const int32_t aligns[] = {TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE, TEXT_ALIGN_RIGHT};
    struct Case {
        const char* name;
        std::function<std::vector<TEXT_SPEC>()> texts;
    };
    const Case cases[] = {
        // Centred and right-aligned texts land between pixels: the kept glyphs must be placed
        // at drawText's fixed-point x, or they take other sub-pixel glyph images.
        {"many texts at many sizes, angles, alignments and colours",
         [&] {
             std::vector<TEXT_SPEC> specs;
             for (int i = 0; i < 600; ++i)
                 specs.push_back({words[size_t(i * 7) % words.size()], 2.0 + (i * 37 % 600) / 10.0,
                                  2.0 + (i * 53 % 440) / 10.0, heights[size_t(i * 5) % 11],
                                  angles[size_t(i * 3) % 7], aligns[size_t(i) % 3], 1 + i % 7});
             return specs;
         }},
        // Values as dimensions centre them, in more sizes than the device keeps fonts: each
        // font's texts are laid out again when the font comes back.
        {"centred dimension values in many sizes",
         [&] {
             std::vector<TEXT_SPEC> specs;
             for (int i = 0; i < 1200; ++i)
                 specs.push_back({i % 3 == 0 ? words[size_t(i / 3) % words.size()]
                                             : std::to_string(100 + i * 7 % 900) + "." +
                                                   std::to_string(i % 10),
                                  2.0 + (i % 30) * 2.0, 2.0 + (i / 30) * 1.1,
                                  0.3 + (i % 71) * 0.0375, i % 4 == 0 ? 90.0 : 0.0,
                                  TEXT_ALIGN_CENTRE});
             return specs;
         }},
        // Rubber bands draw texts by inverting what lies under them, over each other.
        {"texts inverted and xor-ed over each other",
         [&] {
             std::vector<TEXT_SPEC> specs;
             for (int i = 0; i < 120; ++i)
                 specs.push_back({words[size_t(i) % words.size()], 10.0 + (i % 12) * 0.9,
                                  10.0 + (i / 12) * 0.8, heights[size_t(i) % 11],
                                  angles[size_t(i) % 7], aligns[size_t(i) % 3], 1 + i % 5, false,
                                  i % 2 == 0 ? R2_NOT : R2_XORPEN});
             return specs;
         }},
        {"one text in every size at one point",
         [&] {
             std::vector<TEXT_SPEC> specs;
             for (double h : heights)
                 for (int32_t a : aligns)
                     specs.push_back({"15.21 m2", 30.0, 24.0, h, 0.0, a});
             return specs;
         }},
        // Texts the device leaves to drawText's own layout, between kept ones.
        {"tabs, right-to-left letters and underlined fonts among plain texts",
         [&] {
             std::vector<TEXT_SPEC> specs;
             const std::string odd[] = {"a\tb", "שלום 12", "مرحبا", "Kat"};
             for (int i = 0; i < 40; ++i)
                 specs.push_back({odd[size_t(i) % 4], 4.0 + (i % 8) * 7.0, 4.0 + (i / 8) * 8.0,
                                  heights[size_t(i) % 11], angles[size_t(i) % 7],
                                  aligns[size_t(i) % 3], 7, i % 5 == 3});
             return specs;
         }},
    };
    for (const Case& c : cases) {
        const std::vector<TEXT_SPEC> specs = c.texts();
        const QImage withoutTexts = Plan().Repaint();
        Plan plan;
        plan.Add([&specs](COutputDevice& d) {
            for (const TEXT_SPEC& s : specs)
                DrawSpec(d, s);
        });
        // Qt's first picture of large texts in a process can differ from every later one at
        // their edges (whichever way they are drawn), so the reference is painted twice.
        plan.DrawnByDrawText(withoutTexts);
        const QImage expected = plan.DrawnByDrawText(withoutTexts);
        const QImage first = plan.Repaint();
        const QImage second = plan.Repaint();
        EXPECT_GT(Painted(expected), 1000) << c.name;
        EXPECT_EQ(DifferingPixels(first, expected), 0) << c.name << ", first repaint";
        EXPECT_EQ(DifferingPixels(second, expected), 0) << c.name << ", second repaint";
    }
}

} // namespace
