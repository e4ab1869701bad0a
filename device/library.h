#pragma once
// Library-wide state shared by the exports, the polling threads and the plug
// monitor thread.
#include <memory>

#include "hid_backend.h"

namespace vx320 {

// Passes one text to the logger callback, if there is one.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "Error %i: %s" for a system error number.
void LogLastError(int error);

// The backend the next VX310_alloc uses; the hidapi one unless replaced.
// Only between VX310_dealloc and VX310_alloc.
void UseBackend(std::shared_ptr<HidBackend> backend);

}  // namespace vx320
