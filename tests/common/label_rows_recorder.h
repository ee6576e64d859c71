// Records the rows the label routines write, in order, and hands each on to
// the panel so that the drawing itself still runs.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/label_draw.h"

namespace kest::test {

class LabelRowsRecorder final : public LabelRows {
  public:
    LabelRowsRecorder() { output::bindLabelRows(*this); }
    ~LabelRowsRecorder() override { output::bindLabelRows(output::panelLabelRows()); }
    LabelRowsRecorder(const LabelRowsRecorder&) = delete;
    LabelRowsRecorder& operator=(const LabelRowsRecorder&) = delete;

    void drawRow(int row, std::string_view text) override {
        rows.emplace_back(row, std::string(text));
        output::panelLabelRows().drawRow(row, text);
    }
    // The rows above the map: as set, or the panel's.
    int rowsAboveTheMap() const override {
        return roomAboveTheMap ? *roomAboveTheMap : output::panelLabelRows().rowsAboveTheMap();
    }
    std::vector<std::pair<int, std::string>> rows;
    std::optional<int> roomAboveTheMap;
};

}  // namespace kest::test
