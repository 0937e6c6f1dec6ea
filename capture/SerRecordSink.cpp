// SerRecordSink - hands the frames of a SER recording to the program's SER writer.
#include "capture/SerRecordSink.h"

#include "files/SerWriter.h"

namespace {

class SerWriterSink : public FramehubSerSink {
  public:
    bool Open(const std::string& path) override { return writer_.Open(path, SerWriterOptions{}); }
    bool Write(const uint8_t* rawDib, uint64_t utcTicks) override {
        return writer_.AddFrame(rawDib, utcTicks);
    }
    bool Close() override { return writer_.Close(); }

  private:
    SerWriter writer_;
};

}  // namespace

std::unique_ptr<FramehubSerSink> MakeSerRecordSink() {
    return std::make_unique<SerWriterSink>();
}
