// SerRecordSink.h - the capture engine's SER recordings written by the program's SER writer.
#pragma once

#include <memory>

#include "platform/framehub/FramehubCapture.h"

// A new SER sink for one recording; registered with framehub_put_ser_writer.
std::unique_ptr<FramehubSerSink> MakeSerRecordSink();
