// LeakSanitizer suppressions for test programs that start SDL; include it in one file per program.
#pragma once

// SDL opens a D-Bus connection that libdbus keeps until the process ends; it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
