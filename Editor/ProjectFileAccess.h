// How the main window reads and writes project files: a narrow seam between the
// file commands (which own the file handling, limits and messages) and the
// project reader and writer bound to the parameter API.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

class IProjectFileAccess {
public:
    virtual ~IProjectFileAccess() = default;
    // Replaces the parameter memory and the scene library by the project in
    // `bytes`. All or nothing: on false nothing has been changed.
    virtual bool readProject(const QByteArray& bytes) = 0;
    // The same for bytes the reader may take over, so a large project is not
    // copied once more on its way in; `bytes` is left empty or unchanged. By
    // default a copy goes to readProject.
    virtual bool takeProject(std::vector<uint8_t>& bytes)
    {
        return readProject(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    }
    // The project-file image of the current memory and scene library.
    virtual bool writeProject(QByteArray* bytes) = 0;
};

// Without a project serializer (a window on another IMemAPI): every read and
// write fails, so nothing is ever half loaded and no file is overwritten.
class UnavailableProjectFileAccess : public IProjectFileAccess {
public:
    bool readProject(const QByteArray&) override { return false; }
    bool writeProject(QByteArray*) override { return false; }
};

class RDQ4MemAPI;
class RDQ4Stream;

// The project serializer bound to the parameter API, over an RDQ4Stream.
class SerializerProjectFileAccess : public IProjectFileAccess {
public:
    explicit SerializerProjectFileAccess(RDQ4MemAPI& api);
    ~SerializerProjectFileAccess() override;
    bool readProject(const QByteArray& bytes) override;
    bool takeProject(std::vector<uint8_t>& bytes) override;
    bool writeProject(QByteArray* bytes) override;

private:
    bool read(RDQ4Stream& stream);
    RDQ4MemAPI& m_api;
};
