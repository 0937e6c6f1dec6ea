// SerRecordSink - hands the frames of a SER recording to the program's SER writer.
#include "capture/SerRecordSink.h"

#include "capture/CaptureEngineKey.h"
#include "files/SerWriter.h"

namespace {

class SerWriterSink : public FramehubSerSink {
  public:
    bool Open(const std::string& path) override {
        // The sample layout the user chose in the SER options, read when each recording starts.
        SerWriterOptions options;
        options.byteOrder = ReadCaptureEngineDword("SerByteOrder") == 0 ? 0 : 1;
        options.stretch = ReadCaptureEngineDword("SerStretch") == 0 ? 0 : 1;
        return writer_.Open(path, options);
    }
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
