// Fakes of the interfaces the command folder works through
// (command/interfaces.h), for the tests that put their own piece in place of
// the program's. A fake binds itself for the test case it is made in; the
// test main binds the program's own pieces again at the start of the next.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "command/interfaces.h"

namespace kest::test {

// One command set handed to the recording evaluator.
struct RecordedSet {
    std::vector<std::string> words;  // SetWordCount words of four characters
    std::string delims;              // their delimiters
    int statusIn = 0;                // the macro switch the set was handed with
};

// Records every set it is handed and answers the statuses queued in
// `answers`, front first (0 once they are used up).
class RecordingEvaluator final : public CommandSetEvaluator {
  public:
    RecordingEvaluator() { command::bindCommandSetEvaluator(*this); }
    int evaluate(CommandSet& set, const CommandLineWords&, std::vector<float>&, int, int,
                 EnsembleAccumulators&, int statusIn) override {
        RecordedSet r;
        r.statusIn = statusIn;
        for (int k = 0; k < set.count && k < CommandSet::kCapacity; ++k) {
            r.words.push_back(set.words[size_t(k)].str());
            r.delims.push_back(set.delims[size_t(k)]);
        }
        received.push_back(std::move(r));
        int status = 0;
        if (!answers.empty()) {
            status = answers.front();
            answers.erase(answers.begin());
        }
        return status;
    }
    std::vector<RecordedSet> received;
    std::vector<int> answers;
};

// Hands every set to a function of the test.
class EvaluatorFunction final : public CommandSetEvaluator {
  public:
    using Function = std::function<int(CommandSet&, const CommandLineWords&, std::vector<float>&, int, int,
                                       EnsembleAccumulators&, int)>;
    explicit EvaluatorFunction(Function f) : f_(std::move(f)) { command::bindCommandSetEvaluator(*this); }
    int evaluate(CommandSet& set, const CommandLineWords& line, std::vector<float>& stack, int nx, int ny,
                 EnsembleAccumulators& acc, int statusIn) override {
        return f_(set, line, stack, nx, ny, acc, statusIn);
    }

  private:
    Function f_;
};

// A grid file seen as open (`file`), without a file behind it. Opening,
// listing and the plan area are handed to the functions a test sets; unset,
// an open answers 0 with the file's size, a listing 0, and the plan area is
// only recorded.
class FakeGridFiles final : public GridFiles {
  public:
    FakeGridFiles() { command::bindGridFiles(*this); }
    GridFileView view() override { return file; }
    void makeCurrent(int fileNumber) override { file.CurrentFileNumber = fileNumber; }
    int open(bool newFile, int& nx, int& ny) override {
        if (onOpen) return onOpen(newFile, nx, ny);
        nx = file.NX;
        ny = file.NY;
        return 0;
    }
    int listInventory() override {
        ++listings;
        return onList ? onList() : 0;
    }
    void setUpPlanArea(float lat, float lon, float size) override { planAreas.push_back({lat, lon, size}); }

    GridFileView file;
    std::function<int(bool newFile, int& nx, int& ny)> onOpen;
    std::function<int()> onList;
    int listings = 0;
    std::vector<std::array<float, 3>> planAreas;
};

// Records what the animations are handed.
class RecordingAnimations final : public Animations {
  public:
    RecordingAnimations() { command::bindAnimations(*this); }
    struct Call {
        int macroModeFlag = 0, kind = 0, lineRepeatCount = 0;
        std::string macroFile;
        size_t memberGridSize = 0;
    };
    int animate(std::vector<float>&, const CommandLineWords&, int, int, int macroModeFlag, int animationKind,
                EnsembleAccumulators& acc, int lineRepeatCount,
                const std::filesystem::path& macroFile) override {
        calls.push_back({macroModeFlag, animationKind, lineRepeatCount, macroFile.filename().string(),
                         acc.grids[0].size()});
        return 0;
    }
    std::vector<Call> calls;
};

// The evaluator's fields from functions of the test.
class FieldsFunction final : public FieldSource {
  public:
    FieldsFunction() { command::bindFieldSource(*this); }
    void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) override {
        fetchFn(code, grids, nx, ny, status);
    }
    void mapField(float* field, int32_t npts, Word code, int32_t& status) override {
        mapFn(field, npts, code, status);
    }
    std::function<void(Word, std::span<float>, int32_t, int32_t, int32_t&)> fetchFn;
    std::function<void(float*, int32_t, Word, int32_t&)> mapFn;
};

// The evaluator's displays handed to functions of the test; a display the
// test leaves unset does nothing.
class DisplayFunctions final : public PlanDisplay {
  public:
    DisplayFunctions() { command::bindPlanDisplay(*this); }
    void scalar(float* grid, int nx, int ny, float cint, float secondInterval, Word style, Word extrema,
                int unused, char mode) override {
        if (scalarFn) scalarFn(grid, nx, ny, cint, secondInterval, style, extrema, unused, mode);
    }
    void vectors(float* u, float* v, float* lat, int nx, int ny, int npts, char mode, int& status) override {
        status = 0;
        if (vectorsFn) vectorsFn(u, v, lat, nx, ny, npts, mode, status);
    }
    void labels(bool flag, std::span<const Word> words, std::string_view delims, int nwords, float lat1,
                float lon1, float lat2, float lon2) override {
        if (labelsFn) labelsFn(flag, words, delims, nwords, lat1, lon1, lat2, lon2);
    }
    void map() override {
        if (mapFn) mapFn();
    }
    void stationIds(int32_t nx, int32_t ny, int32_t mode) override {
        if (stationIdsFn) stationIdsFn(nx, ny, mode);
    }
    void stationModels(int32_t, int32_t) override {}
    void fronts(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) override { status = 0; }
    void sectionColumn(const float* grid, int32_t nx, int32_t ny, int32_t column, int32_t levelPass,
                       float* out) override {
        if (sectionColumnFn) sectionColumnFn(grid, nx, ny, column, levelPass, out);
    }
    void fillSectionRows(float*, int32_t, int32_t) override {}
    void fillSectionColumns(float*, int32_t, int32_t) override {}

    std::function<void(float*, int, int, float, float, Word, Word, int, char)> scalarFn;
    std::function<void(float*, float*, float*, int, int, int, char, int&)> vectorsFn;
    std::function<void(bool, std::span<const Word>, std::string_view, int, float, float, float, float)>
        labelsFn;
    std::function<void()> mapFn;
    std::function<void(int32_t, int32_t, int32_t)> stationIdsFn;
    std::function<void(const float*, int32_t, int32_t, int32_t, int32_t, float*)> sectionColumnFn;
};

}  // namespace kest::test
