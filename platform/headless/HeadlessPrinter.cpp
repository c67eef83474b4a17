/*
 * Gives tests a printer whose state sits in one shared block: the settings, the log of calls and
 * the documents drawn so far. CreateDevice hands each device a share of that block, and the device
 * logs every document, page or drawing call there before deciding whether it succeeds. Drawing
 * goes to the last page of the device's open document, so a document and a page must be started
 * before anything appears. Because the block is shared, results stay readable after a device is
 * gone.
 */
#include "platform/headless/HeadlessPrinter.h"

#include <map>

namespace platform {

struct HeadlessPrinter::State {
    HeadlessPrinterConfig config;
    int devicesCreated = 0;
    std::vector<PrinterCallRecord> calls;
    std::vector<HeadlessPrintedDocument> documents;
    // Counts run over all devices of the printer, so the call set to fail may fall on a later
    // device than the first.
    std::map<PrinterCall, int> callCounts;
};

namespace {

class HeadlessPrinterDevice : public PrinterDevice {
  public:
    explicit HeadlessPrinterDevice(std::shared_ptr<HeadlessPrinter::State> state)
        : state_(std::move(state)),
          name_(state_->config.name),
          page_(state_->config.page),
          canStretch_(state_->config.canStretch) {}

    std::string Name() const override { return name_; }
    PrinterPageSize PageSize() const override { return page_; }
    bool CanStretchImages() const override { return canStretch_; }

    bool StartDocument(const std::string& name) override {
        // Record comes first so that refused calls still reach the log and the count. A second
        // document on the same device is refused until the first ends.
        if (!Record({PrinterCall::kStartDocument}) || document_ >= 0) return false;
        state_->documents.push_back(HeadlessPrintedDocument{name, {}, false});
        // An index, not a pointer: another device may add a document and make the vector move its
        // elements.
        document_ = int(state_->documents.size()) - 1;
        return true;
    }
    bool EndDocument() override {
        if (!Record({PrinterCall::kEndDocument}) || document_ < 0) return false;
        Document().ended = true;
        document_ = -1;
        pageOpen_ = false;
        return true;
    }
    bool StartPage() override {
        if (!Record({PrinterCall::kStartPage}) || document_ < 0) return false;
        Document().pages.emplace_back(page_.width, page_.height);
        pageOpen_ = true;
        return true;
    }
    bool EndPage() override {
        if (!Record({PrinterCall::kEndPage}) || !pageOpen_) return false;
        pageOpen_ = false;
        return true;
    }
    bool MoveTo(int x, int y) override {
        if (!Record({PrinterCall::kMoveTo, x, y})) return false;
        penX_ = x;
        penY_ = y;
        return true;
    }
    bool LineTo(int x, int y) override {
        if (!Record({PrinterCall::kLineTo, x, y})) return false;
        if (pageOpen_) Page().DrawLine(penX_, penY_, x, y);
        penX_ = x;
        penY_ = y;
        return true;
    }
    bool StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width, int height,
                      int rowBytes) override {
        if (!Record({PrinterCall::kStretchImage, x, y, destWidth, destHeight, width, height})) return false;
        if (!canStretch_ || !pixels || width <= 0 || height <= 0 || rowBytes < width * 3) return false;
        if (pageOpen_) Page().StretchImage(x, y, destWidth, destHeight, pixels, width, height, rowBytes);
        return true;
    }

  private:
    // Records the call; false when it is the one set to fail.
    bool Record(const PrinterCallRecord& call) {
        state_->calls.push_back(call);
        const int n = ++state_->callCounts[call.call];
        // With failCall kLineTo and failAt 3, the third LineTo returns false and the fourth
        // succeeds again, as the count has then passed 3.
        return !(state_->config.failAt > 0 && state_->config.failCall == call.call && n == state_->config.failAt);
    }
    HeadlessPrintedDocument& Document() { return state_->documents[std::size_t(document_)]; }
    // Needs an open document with at least one page; callers test pageOpen_, which is set only
    // after a page is added.
    PageRaster& Page() { return Document().pages.back(); }

    // Must stay declared before name_, page_ and canStretch_: members are initialised in this
    // order, and those three read the settings through it.
    std::shared_ptr<HeadlessPrinter::State> state_;
    std::string name_;
    PrinterPageSize page_;
    bool canStretch_;
    int document_ = -1;  // index of the open document

    bool pageOpen_ = false;
    int penX_ = 0, penY_ = 0;
};

}  // namespace

HeadlessPrinter::HeadlessPrinter() : state_(std::make_shared<State>()) {}
HeadlessPrinter::~HeadlessPrinter() = default;

HeadlessPrinterConfig& HeadlessPrinter::Config() { return state_->config; }

std::unique_ptr<PrinterDevice> HeadlessPrinter::CreateDevice() {
    if (!state_->config.present) return nullptr;
    ++state_->devicesCreated;
    return std::make_unique<HeadlessPrinterDevice>(state_);
}

int HeadlessPrinter::DevicesCreated() const { return state_->devicesCreated; }
const std::vector<PrinterCallRecord>& HeadlessPrinter::Calls() const { return state_->calls; }
const std::vector<HeadlessPrintedDocument>& HeadlessPrinter::Documents() const { return state_->documents; }

}  // namespace platform
