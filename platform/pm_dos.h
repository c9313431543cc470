// Control program services: beeps, event semaphores, date and time,
// country information, file-system space, memory, threads and process exit.
#pragma once

#include <string>
#include <vector>

#include "platform/pm_types.h"

// Beeps. Every beep is recorded in the beep log (see pm::beepLog) and handed
// to the display driver, which may sound it; the call never blocks.
APIRET DosBeep(ULONG frequency, ULONG duration);

// Event semaphores. A thread that has a message queue keeps processing the
// messages sent to it while it waits.
inline constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFFu;
inline constexpr ULONG SEM_IMMEDIATE_RETURN = 0;
inline constexpr ULONG DC_SEM_SHARED = 0x01;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_TIMEOUT = 640;
inline constexpr APIRET ERROR_SEM_BUSY = 301;
inline constexpr APIRET ERROR_ALREADY_POSTED = 299;
inline constexpr APIRET ERROR_ALREADY_RESET = 300;

APIRET DosCreateEventSem(PCSZ name, PHEV phev, ULONG attributes, BOOL32 initiallyPosted);
APIRET DosPostEventSem(HEV hev);
APIRET DosWaitEventSem(HEV hev, ULONG timeoutMs);
APIRET DosResetEventSem(HEV hev, PULONG postCount);
APIRET DosCloseEventSem(HEV hev);
APIRET DosSleep(ULONG ms);

struct DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;  // local time minus UTC in minutes (+60 for UTC+1)
  UCHAR weekday;   // 0 = Sunday
};
using PDATETIME = DATETIME*;
APIRET DosGetDateTime(PDATETIME dateTime);

struct COUNTRYCODE {
  ULONG country;   // 0 = the current country
  ULONG codepage;  // 0 = the current code page
};
using PCOUNTRYCODE = COUNTRYCODE*;

#pragma pack(push, 1)
struct COUNTRYINFO {
  ULONG country;
  ULONG codepage;
  ULONG fsDateFmt;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  CHAR szCurrency[5];
  CHAR szThousandsSeparator[2];
  CHAR szDecimal[2];
  CHAR szDateSeparator[2];
  CHAR szTimeSeparator[2];
  UCHAR fsCurrencyFmt;
  UCHAR cDecimalPlace;
  UCHAR fsTimeFmt;  // bit 0: 1 = 24-hour clock, 0 = 12-hour clock
  USHORT abReserved1[2];
  CHAR szDataSeparator[2];
  USHORT abReserved2[5];
};
#pragma pack(pop)
static_assert(sizeof(COUNTRYINFO) == 44);
using PCOUNTRYINFO = COUNTRYINFO*;

// Country information from the user's locale (LC_ALL, then LC_TIME and the
// other categories' variables, then LANG). The C/POSIX locale, or one that
// cannot be loaded, gives the defaults: month-day-year, "/" and ":", a
// 12-hour clock, "$", "," and ".". `code` 0 or the current country only.
APIRET DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE code, PCOUNTRYINFO info, PULONG cbActual);

// File-system allocation of the file system that holds `path` (a file or
// a directory); all zero and an error when it cannot be queried.
struct FSALLOCATE {
  ULONG idFileSystem;
  ULONG cSectorUnit;
  ULONG cUnit;
  ULONG cUnitAvail;
  USHORT cbSector;
};
inline constexpr ULONG FSIL_ALLOC = 1;
APIRET DosQueryFSInfoPath(PCSZ path, ULONG level, FSALLOCATE* info);
// Bytes of the whole file system holding `path`, and bytes available to us.
APIRET DosQueryFSSpace(PCSZ path, uint64_t* total, uint64_t* available);

// Hard-error pop-ups do not exist here; kept so callers read as before.
inline constexpr ULONG FERR_DISABLEHARDERR = 0;
inline constexpr ULONG FERR_ENABLEHARDERR = 1;
inline APIRET DosError(ULONG) { return NO_ERROR; }

// Memory.
inline constexpr ULONG PAG_READ = 0x1;
inline constexpr ULONG PAG_WRITE = 0x2;
inline constexpr ULONG PAG_COMMIT = 0x10;
inline constexpr ULONG OBJ_TILE = 0x40;
APIRET DosAllocMem(PPVOID block, ULONG cb, ULONG flags);
APIRET DosFreeMem(PVOID block);

// Process exit. Under the scripted user the exit is recorded and the run's
// remaining checks are made before the process ends. Status -1 is 255.
inline constexpr ULONG EXIT_THREAD = 0;
inline constexpr ULONG EXIT_PROCESS = 1;
[[noreturn]] void DosExit(ULONG action, ULONG result);

// Waits for the end of a thread that pm::beginThread started (*tid; 0, any
// thread, is not supported). A thread that has a message queue answers the
// messages sent to it meanwhile, and a modal window the awaited thread
// shows is made the active window, so that a person can answer what the
// wait depends on. NO_ERROR when the wait saw the thread end; with
// DCWW_NOWAIT, ERROR_THREAD_NOT_TERMINATED while it runs;
// ERROR_INVALID_THREADID when no such thread runs (it ended before, or it
// never was).
inline constexpr ULONG DCWW_WAIT = 0;
inline constexpr ULONG DCWW_NOWAIT = 1;
inline constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
inline constexpr APIRET ERROR_INVALID_THREADID = 309;
APIRET DosWaitThread(PTID tid, ULONG option);

namespace pm {

// The run-time library's thread start. The layer knows every thread it
// started, so the scripted user can tell when the program waits for input.
// Returns the thread id, or 0 when the thread could not be started.
using ThreadFunction = void (*)(void*);
TID beginThread(ThreadFunction function, ULONG stackSize, void* argument);

struct Beep {
  ULONG frequency;
  ULONG duration;
};
// The beeps sounded so far, oldest first (the newest 4096).
std::vector<Beep> beepLog();
void clearBeepLog();

}  // namespace pm

// ------------------------------------------------- services of platform/sys
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_INVALID_ADDRESS = 487;

namespace pm {

// The printer device "PRN". A job goes, as raw bytes, to the command or
// file that QUILLET_PRINTER names ("|command words" runs the command with
// the job on its standard input, no shell; anything else is a file the job
// is appended to). Without it the job is laid out in pages (its bytes
// UTF-8, stray bytes code page 850; line ends and form feeds as a line
// printer takes them) and handed to the print server as a PDF, to the
// destination QUILLET_DESTINATION names or else the user's default.
struct PrinterStream;
// nullptr when the printer QUILLET_PRINTER names cannot be reached (a
// command that is not found, a file that cannot be opened for appending).
// Never blocks: a FIFO that nobody reads yet is waited for when the job is
// sent, and the print server is asked nothing before then.
PrinterStream* openPrinter();
// Adds bytes to the job; false when the stream is null or out of memory.
bool printerWrite(PrinterStream* stream, const void* data, size_t size);
// Why a job was not delivered.
enum class PrinterFailure {
  None,
  Refused,   // a write error, a command that failed
  TimedOut,  // the printer did not take it within printerTimeout() seconds
};
// Sends the job and frees the stream; false when the job could not be
// delivered, with the reason in *why when given, and in *problem a
// sentence for the user when the printer said more than no (what the
// print server answered, with what to do: no server, no such printer...).
// An empty job sends nothing and succeeds. Blocks until the printer has
// the job, at most printerTimeout() seconds (a command still running then
// is ended), so a program calls it off its window threads.
bool closePrinter(PrinterStream* stream, PrinterFailure* why = nullptr, std::string* problem = nullptr);
// The printer's time limit in seconds: QUILLET_PRINTER_TIMEOUT (1 to 3600),
// else 30.
ULONG printerTimeout();
// The bytes of the jobs this process delivered, oldest first (the newest
// 8 MiB of whole jobs); for tests.
std::string printerLog();
void clearPrinterLog();

// For tests: DosGetDateTime answers this moment until called with nullptr.
void setFixedDateTime(const DATETIME* moment);

// File watches. A watch looks at files by their names: a file written in
// place, created, removed, or replaced by a rename (as sync tools and most
// editors save), by this program or any other; and at folders for new
// names that end in a given way (created, or renamed or moved into them).
// Once the changes have settled (nothing more for 50 ms, or at most 250 ms
// after the first), it posts `msg` to `hwnd` once for all of them, mp1 the
// watch; the window then looks at what it holds. The watch waits in the
// kernel on a thread of its own and costs nothing while nothing changes.
// Until a change it has seen is posted, the program does not count as
// waiting for input.
using HWATCH = ULONG;
struct WatchList {
  std::vector<std::string> files;    // full paths; they need not exist
  std::vector<std::string> folders;  // full paths of folders ...
  std::string newNamesEnding;        // ... whose new names ending in this (any letter
                                     // case) are reported; none when empty
};
// The watch, or 0 when the system has none to give (no inotify, no thread,
// the limit of watches reached).
HWATCH watchFiles(HWND hwnd, ULONG msg, const WatchList& what);
// What a watch looks at from now on; a folder that does not exist (yet)
// is left out until the next call. FALSE for a stale watch.
BOOL changeWatch(HWATCH watch, const WatchList& what);
// Ends a watch: nothing more is posted once it returns. FALSE when stale.
BOOL endWatch(HWATCH watch);

}  // namespace pm
