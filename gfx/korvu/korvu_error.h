// Error reports of the script machine: formatted into one shared buffer, written to stderr.
#pragma once

// Receives each formatted report (without the trailing line end). The default writes it to
// standard error followed by a line end.
using KorvuErrorHandler = void (*)(const char* report);

// Installs a handler (null restores the default) and returns the previous one.
KorvuErrorHandler KorvuSetErrorHandler(KorvuErrorHandler handler);

// Formats "ERROR: <message> \nin function: <label> \nin file: <file> \nline <line>", or
// without a label "ERROR: <message>, \nin file: <file> \nline <line>", and hands it on.
// Errors never stop the machine: the caller goes on with its stated fallback.
void KorvuReportError(const char* message, const char* label, const char* file, int line);

// The text of the last report (empty before the first).
const char* KorvuLastError();

#define KORVU_ERROR(message, label) KorvuReportError((message), (label), __FILE__, __LINE__)
