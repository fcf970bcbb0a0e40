// The main window's file commands: "load strats", "save strats", "load meeting" (and the button
// Command4 "Load meeting") and "save meeting", each opening its dialog over the shared World.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "files/meeting_file.h"

namespace duello::ui {

class MainWindow;

class Files : public QObject {
    Q_OBJECT
public:
    /// Enables and connects the window's file items and the button Command4.
    explicit Files(MainWindow* window);

    void LoadStrategies();
    void SaveStrategies();
    void LoadMeeting();
    void SaveMeeting();

    /// Reads the participants of a meeting the user agreed to read, lists them in Grid1, then
    /// computes and animates the meeting.
    void ReadMeeting(OpenedMeeting& meeting);

    /// Where a definition file a meeting names by a relative name is looked for after the
    /// meeting's folder and the working directory: the folder of default.def (DataFolder).
    static std::vector<std::string> SearchFolders();

private:
    /// Runs a file dialog in the folder used last and remembers where it was left.
    template <class Dialog>
    int Show(Dialog& dialog);

    MainWindow* window_;
    QString folder_;  ///< the folder the next dialog opens in; empty: the working directory
};

}  // namespace duello::ui
