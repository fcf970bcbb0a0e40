// Meeting files (.met): the save-meeting checks, the writer, and the loader that replaces the
// strategy table and the selection by the meeting's participants, each looked up by name in the
// definition file the meeting names for it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "files/read_problem.h"
#include "files/strategy_block.h"
#include "files/text_lines.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kMeetingHeader = "meeting file type";
inline constexpr const char* kNotSavedStrategies = "Some of strategies which are used on this meeting are not saved";

// Paths are the file system's bytes; typed names and comments are Windows-1252.

/// The checks of the save-meeting command before its dialog opens; false after their messages.
bool CanSaveMeeting(const World& w, Ui& ui);

/// How a meeting saved in meetingFolder names a participant's definition file: relative to that
/// folder when the file lies in it or below it, so that the folder can be moved or shared as a
/// whole; otherwise as the participant's SourceFile says (absolute, or a bare name as read).
std::string DefinitionFileLine(const std::string& sourceFile, const std::string& meetingFolder);

/// The text of a meeting file: header, comment, MeetingLength, R, S, T, P, then name, definition
/// file (see DefinitionFileLine) and population of every participant, every line ending with CR LF.
std::string MeetingFileText(const World& w, const std::string& comment, const std::string& meetingFolder);

/// "OK" of the save dialog: checks the participants' SourceFile, the typed name and the comment,
/// then writes folder/name. True when written; false after a message, nothing written.
bool SaveMeeting(const World& w, Ui& ui, const std::string& folder, const std::string& typedName,
                 const std::string& comment, const SaveOptions& options = {});

/// One participant's lines of a meeting file.
struct MeetingParticipantLines {
    std::string name;
    std::string definitionFile;  ///< as written in the file
    int16_t population = 0;
    int line = 0;  ///< 1-based line of its name
};

/// What a meeting file holds; nothing about the tables is decided here.
struct MeetingFileRead {
    std::string path;                     ///< the file read (relative definition files are looked for beside it)
    bool opened = false;                  ///< the file could be read
    bool header = false;                  ///< its first line is "meeting file type"
    std::optional<CommentBlock> comment;  ///< nothing when the comment never ends
    bool parameters = false;              ///< the five parameters were read and each lies in its range
    int16_t meetingLength = 0;
    PayoffMatrix payoff;
    std::vector<MeetingParticipantLines> participants;  ///< every complete participant, in file order
    std::vector<ReadProblem> problems;                  ///< in the order they were met

    bool HasComment() const { return comment && comment->lines > 0; }
    bool Clean() const { return problems.empty(); }
    const ReadProblem* Find(ReadProblem::Kind kind) const { return FindProblem(problems, kind); }
};

/// Reads a meeting file from a stream; name is the path named in the messages and the folder
/// beside which relative definition files are looked for.
MeetingFileRead ReadMeeting(std::istream& in, const std::string& name);
/// Reads a meeting file (regular files only, never blocking).
MeetingFileRead ReadMeeting(const std::string& path);
/// Reads a meeting file held in memory.
MeetingFileRead ReadMeetingFromText(std::string content, const std::string& name);

/// A meeting file read up to its first participant, the user having agreed to read it.
struct OpenedMeeting {
    MeetingFileRead read;
};

/// What the head of a read meeting allows.
enum class MeetingHead {
    kFault,         ///< header, comment or parameters faulty: its message was shown
    kEmptyComment,  ///< no line in the comment: nothing is read, no message
    kReady,         ///< the participants can be read
};

/// Shows the first fault of the head of a read meeting (header, comment, the five parameters the
/// system must be able to hold) and says whether its participants can be read.
MeetingHead CheckMeetingHead(Ui& ui, const MeetingFileRead& read);

/// Reads the meeting file and shows the faults of its head (header, comment, the five parameters
/// the system must be able to hold), then asks the question titled "Confirm" when ask is set.
/// Nothing when the meeting is not to be read: no file chosen, an empty comment, a No, or a fault
/// after its message. Changes no state.
std::optional<OpenedMeeting> OpenMeetingFile(Ui& ui, const std::string& path, bool ask);

/// Where the definition file named on a participant's line is opened: as written when absolute;
/// a relative name is looked for in the meeting file's folder, then in the working directory, then
/// in each search folder, and stays as written when none holds it.
std::string DefinitionFilePath(const std::string& written, const std::string& meetingPath,
                               const std::vector<std::string>& searchFolders);

enum class MeetingRead {
    kComplete,  ///< every participant of the file read
    kPartial,   ///< a participant failed after its message; those before it were read
};

/// Clears ResultsValid, replaces StrategyTable and Selection by the meeting's participants in file
/// order and sets the meeting parameters. Each definition file is read once, however many
/// participants name it and however they spell it: a file is known by its device and inode, so that
/// "big.def", "./big.def", a symbolic or a hard link to it are one file. The participants taken from
/// one strategy block share its comment. A
/// participant's SourceFile is its definition-file line, made an absolute path when a relative name
/// was found through the search.
MeetingRead ReadMeetingParticipants(World& w, Ui& ui, const OpenedMeeting& meeting,
                                    const std::vector<std::string>& searchFolders = {});

enum class MeetingLoad { kNotLoaded, kLoaded, kPartlyLoaded };

/// OpenMeetingFile, then ReadMeetingParticipants when the meeting is to be read.
MeetingLoad LoadMeetingFile(World& w, Ui& ui, const std::string& path, bool ask,
                            const std::vector<std::string>& searchFolders = {});

}  // namespace duello
