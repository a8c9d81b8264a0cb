// Formats trace lines as JSON and hands them to the sink.
#include "PLATFORM/Trace.h"

#include <cstdio>

#include "PLATFORM/Platform.h"

namespace qv {
namespace {

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

}  // namespace

bool TraceEnabled() { return static_cast<bool>(Sink()); }

void SetTraceSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void Trace(const char* event, std::initializer_list<TraceField> fields) {
  if (!TraceEnabled()) return;
  std::string line = "{\"t\":" + std::to_string(Host().NowMs()) + ",\"ev\":";
  AppendJsonString(line, event);
  for (const TraceField& f : fields) {
    line += ',';
    AppendJsonString(line, f.name);
    line += ':';
    if (const auto* i = std::get_if<int64_t>(&f.value)) {
      line += std::to_string(*i);
    } else {
      AppendJsonString(line, std::get<std::string>(f.value));
    }
  }
  line += '}';
  Sink()(line);
}

}  // namespace qv
