// The icons in every size: the application's and the song files' at each size the desktop
// asks for, with their SVG, and the tool bar's images at twice the size for HiDPI screens.
#include "tests/app/AppTestSupport.h"

#include "app/ChildFrm.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/ShellRegistration.h"
#include "resources/ResourceIds.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QImage>

#include <iterator>

namespace {

TEST(Icons, EveryPngSizeIsItsSizeAndEachIconHasItsSvg) {
    const struct {
        const char* name;
        const int* sizes;
    } icons[] = {{"zeledit-%1.png", kAppIconSizes}, {"zeledit-doc-%1.png", kDocIconSizes}};
    static_assert(std::size(kAppIconSizes) == std::size(kDocIconSizes));
    for (const auto& [name, sizes] : icons) {
        for (std::size_t i = 0; i < std::size(kAppIconSizes); ++i) {
            const int size = sizes[i];
            const QString path = QStringLiteral(":/shell/") + QString::fromLatin1(name).arg(size);
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            EXPECT_EQ(image.size(), QSize(size, size)) << path.toStdString();
            EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString();
        }
    }
    for (const char* svg : {":/shell/zeledit.svg", ":/shell/zeledit-doc.svg"}) {
        QFile file(QString::fromLatin1(svg));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << svg;
        EXPECT_TRUE(file.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg;
    }
}

TEST_F(AppTest, WindowsTakeEveryIconSizeAndTheToolBarItsImagesAt2x) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    const QList<QSize> sizes = Frame()->windowIcon().availableSizes();
    for (const int size : kAppIconSizes)
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    auto* child = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->windowIcon().availableSizes().contains(QSize(256, 256)));

    // At a device pixel ratio of 2 each button's image is the 2x strip's, pixel for pixel:
    // every pixel of the 1x image doubled.
    const QImage strip = LoadToolBarImage();
    const QImage strip2x = LoadToolBarImage2x();
    ASSERT_EQ(strip2x.size(), strip.size() * 2);
    const QSize sizeImage(kToolBarImageWidth, kToolBarImageHeight);
    int nImage = 0;
    for (const unsigned nID : MainFrameToolBar()) {
        if (nID == ID_SEPARATOR)
            continue;
        const QImage at2x = Frame()->GetCommand(nID)->icon().pixmap(sizeImage, 2.0).toImage();
        EXPECT_EQ(at2x.size(), sizeImage * 2) << nID;
        const QImage one =
            strip.copy(nImage * sizeImage.width(), 0, sizeImage.width(), sizeImage.height());
        const QImage doubled =
            one.scaled(sizeImage * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_EQ(at2x.convertToFormat(QImage::Format_ARGB32),
                  doubled.convertToFormat(QImage::Format_ARGB32))
            << nID;
        ++nImage;
    }
    EXPECT_EQ(nImage * sizeImage.width(), strip.width());
}

} // namespace
