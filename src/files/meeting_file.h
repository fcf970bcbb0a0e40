// Meeting files (.met): the save-meeting checks, the writer, and the loader that replaces the
// strategy table and the selection by the meeting's participants, each looked up by name in the
// definition file the meeting names for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/text_lines.h"
#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kMeetingHeader = "meeting file type";
inline constexpr const char* kNotSavedStrategies = "Some of strategies which are used on this meeting are not saved";

// Paths are the file system's bytes; typed names and comments are Windows-1252.

/// The checks of the save-meeting command before its dialog opens; false after their messages.
bool CanSaveMeeting(const World& w, Ui& ui);

/// The lines of a meeting file: header, comment, MeetingLength, R, S, T, P, then name, SourceFile
/// and population of every participant.
std::vector<std::string> MeetingFileLines(const World& w, const std::string& comment);

/// "OK" of the save dialog: checks the participants' SourceFile, the typed name and the comment,
/// then writes folder/name. True when written; false after a message, nothing written.
bool SaveMeeting(const World& w, Ui& ui, const std::string& folder, const std::string& typedName,
                 const std::string& comment, const SaveOptions& options = {});

/// A meeting file read up to its first participant, the user having agreed to read it.
struct OpenedMeeting {
    std::string path;
    std::string comment;  ///< one CR before each line
    int16_t meetingLength = 0;
    PayoffMatrix payoff;
    LineReader rest{std::string()};  ///< positioned on the first participant's name
};

/// Reads the header, the comment and the five parameters (refusing values the system cannot hold),
/// then asks the question titled "Confirm" when ask is set. Nothing when the meeting is not to be
/// read: no file chosen, an empty comment, a No, or a fault after its message. Changes no state.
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
/// order and sets the meeting parameters. A participant's SourceFile is its definition-file line,
/// made an absolute path when a relative name was found through the search.
MeetingRead ReadMeetingParticipants(World& w, Ui& ui, OpenedMeeting& meeting,
                                    const std::vector<std::string>& searchFolders = {});

enum class MeetingLoad { kNotLoaded, kLoaded, kPartlyLoaded };

/// OpenMeetingFile, then ReadMeetingParticipants when the meeting is to be read.
MeetingLoad LoadMeetingFile(World& w, Ui& ui, const std::string& path, bool ask,
                            const std::vector<std::string>& searchFolders = {});

}  // namespace duello
