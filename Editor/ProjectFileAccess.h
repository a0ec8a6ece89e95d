// How the main window reads and writes project files: a narrow seam between the
// file commands (which own the file handling, limits and messages) and the
// project reader and writer bound to the parameter API.
#pragma once

#include <QByteArray>

class IProjectFileAccess {
public:
    virtual ~IProjectFileAccess() = default;
    // Replaces the parameter memory and the scene library by the project in
    // `bytes`. All or nothing: on false nothing has been changed.
    virtual bool readProject(const QByteArray& bytes) = 0;
    // The project-file image of the current memory and scene library.
    virtual bool writeProject(QByteArray* bytes) = 0;
};

// Used until the project reader and writer exist: every read and write fails,
// so nothing is ever half loaded and no file is overwritten.
class UnavailableProjectFileAccess : public IProjectFileAccess {
public:
    bool readProject(const QByteArray&) override { return false; }
    bool writeProject(QByteArray*) override { return false; }
};
