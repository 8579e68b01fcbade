#pragma once
// Rewriting a data file of the program folder (a map file, a name list, an island file)
// without ever damaging it, and the name record edits of a map file.
//
// A rewrite reads the file, makes the new text from it, writes that to a temporary file
// in the same folder, flushes it and renames it over the file. Before the rename the
// file is checked again (size, modification time and bytes): a file changed meanwhile by
// another program is left alone and the rewrite refused. The first rewrite of a file in
// a run keeps the file as it was in "<file>.orig" beside it. Any failure leaves the file
// byte-identical and says why, naming the file.
//
// The name record edits change only the lines of the name concerned: every other byte
// (line ends, order, the Shift-JIS text) stays as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace oboro {

// The copy of the file kept by the first rewrite in a run.
std::string originalCopyPath(const std::string& path);

struct RewriteOutcome {
    bool ok = false;
    bool changed = false;   // the file was rewritten (an edit that changes nothing writes nothing)
    std::string message;    // why it failed, naming the file (Japanese)
};

// Makes the new bytes from the file's bytes; nullopt refuses the rewrite with *why.
using RewriteEdit = std::function<std::optional<std::string>(std::string_view bytes, std::string& why)>;

// Rewrites path with edit (see above).
RewriteOutcome rewriteDataFile(const std::string& path, const RewriteEdit& edit);

// Test seam: a failure injected at one step of a rewrite (the fault returns true to fail
// there). BeforeRename runs just before the file is checked again and replaced.
enum class RewriteStep { OriginalCopy, Write, BeforeRename };
void setRewriteFaultForTests(std::function<bool(RewriteStep, const std::string& path)> fault);
// Forgets which files were copied in this run (each test starts a new run).
void forgetOriginalCopiesForTests();

// The first line for which change gives a new text gets it (its line end kept); false
// when change gives nothing for every line.
bool replaceFirstLine(std::string& bytes, const std::function<std::optional<std::string>(std::string_view line)>& change);

// ---- name records of a map file ("%c,%d,%d,%s", tag A, B or X)

inline constexpr int kMaxNameRecordBytes = 98; // bytes of a map file line before its line end

// Why a name record cannot be written (empty when it can): a name without a Shift-JIS
// form, with a comma or a blank, empty, or a line too long for the map file.
std::string nameRecordProblem(char tag, int32_t x, int32_t y, const std::string& name);

// The record line as written, Shift-JIS, without its line end (name must pass the check).
std::string nameRecordLine(char tag, int32_t x, int32_t y, std::string_view sjisName);

// Moves the first name record (A, B or X) with x, y and the name to newX, newY; the line
// keeps its tag and line end. False when there is none.
bool moveNameRecord(std::string& bytes, int32_t x, int32_t y, std::string_view sjisName, int32_t newX, int32_t newY);
// Removes every name record with x, y and the name; the number removed.
int removeNameRecords(std::string& bytes, int32_t x, int32_t y, std::string_view sjisName);
// Adds a name record after the file's last name record of the same tag (after its last
// name record of any tag when it has none of that tag, at the end when it has none at
// all), with the file's line end, so that a reload reads it after the other names of its
// table, where the name tables keep it.
void addNameRecord(std::string& bytes, char tag, int32_t x, int32_t y, std::string_view sjisName);

} // namespace oboro
