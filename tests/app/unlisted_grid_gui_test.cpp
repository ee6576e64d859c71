// A grid file typed after "OPEN" whose header names a grid the grid table
// does not list, with the sample open in the window: the box says why, the
// open fails as the box says, the sample stays the current file, and the
// log keeps the box's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/sample_window.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"

namespace kest::test {
namespace {

class GuiUnlistedGrid : public SampleWindowTest {
  public:
    GuiUnlistedGrid() { waitsTakeNoTime = true; }
};

TEST_F(GuiUnlistedGrid, AFileOfAnUnlistedGridDoesNotOpen) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "the box needs a display (the xvfb run)";
    // The sample with grid 227 in its header.
    std::vector<char> bytes;
    {
        std::ifstream in(scratchDir() / "SAMPLE.QAV", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 4u);
    bytes[3] = char(227);
    {
        std::ofstream out(scratchDir() / "GRID227.QAV", std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::vector<std::string> boxes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        boxes.push_back(box->text().toStdString());
        box->accept();
    });
    poll.start(20);
    type("OPEN GRID227.QAV");
    poll.stop();
    settle();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: 227");
    const auto& file = griddataState().currentGridFile;
    EXPECT_EQ(file.OpenFileCount, 1);
    EXPECT_EQ(core::trim(file.name), "SAMPLE.QAV");
    EXPECT_NE(core::logContents().find("GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: 227"),
              std::string::npos);
}

}  // namespace
}  // namespace kest::test
