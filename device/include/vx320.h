#pragma once
// vx320: access to the VX320 Sports Timer, a USB push-button box.
// Every function returns 0 unless stated otherwise. Callbacks run on the
// library's own threads, never on the caller's.

#if defined(__GNUC__)
#define VX320_API __attribute__((visibility("default")))
#else
#define VX320_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// One call per input report: the button number (0 to 15) and two flags (0 or 1).
typedef void (*VX310_ButtonCallback)(int button, int flag1, int flag2);
// One diagnostic text per call, without a line end. The result is ignored.
typedef int (*VX310_LoggerCallback)(const char* text);

// Follows plug and unplug, opens every connected timer and starts polling it.
// 1 if at least one timer was present, 0 if none.
VX320_API int VX310_alloc(void);
// Stops polling and plug following and closes every timer.
VX320_API int VX310_dealloc(void);
// Always 0.
VX320_API int VX310_isOpen(void);
// The number of timers opened and polled now (the library's device list).
VX320_API int VX310_DeviceCount(void);
// A null callback keeps the one registered before.
VX320_API int VX310_RegisterCallback(VX310_ButtonCallback callback);
// Returns 100 ms after clearing, giving a call already under way time to end.
VX320_API int VX310_UnRegisterCallback(void);
// A null logger removes the logger.
VX320_API int VX310_RegisterLoggerCallback(VX310_LoggerCallback logger);
VX320_API int VX310_UnRegisterLoggerCallback(void);

#ifdef __cplusplus
}
#endif
