/*
 * Runs the project serializer over an RDQ4Stream: incoming bytes are wrapped in a stream and read,
 * and a written stream's content is copied out as a QByteArray.
 */
#include "ProjectFileAccess.h"

#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"

#include <utility>
#include <vector>

SerializerProjectFileAccess::SerializerProjectFileAccess(RDQ4MemAPI& api)
    : m_api(api)
{
}

SerializerProjectFileAccess::~SerializerProjectFileAccess() = default;

bool SerializerProjectFileAccess::readProject(const QByteArray& bytes)
{
    RDQ4Stream stream;
    // A stream that refuses the content fails the read before the serializer sees it.
    if (!stream.setContent(bytes.constData(), uint32_t(bytes.size())))
        return false;
    return read(stream);
}

bool SerializerProjectFileAccess::takeProject(std::vector<uint8_t>& bytes)
{
    RDQ4Stream stream;
    // The vector is handed over by move, which avoids the extra copy the default takeProject
    // makes.
    if (!stream.setContent(std::move(bytes)))
        return false;
    return read(stream);
}

bool SerializerProjectFileAccess::read(RDQ4Stream& stream)
{
    // The serializer checks the whole file before it replaces anything.
    ProjectSerializer serializer(m_api);
    return serializer.readProject(stream);
}

bool SerializerProjectFileAccess::writeProject(QByteArray* bytes)
{
    RDQ4Stream stream;
    ProjectSerializer serializer(m_api);
    std::vector<uint8_t> content;
    // Either failure returns before *bytes is assigned, so the caller's array keeps its old
    // content.
    if (!serializer.writeProject(stream) || !stream.takeContent(content))
        return false;
    *bytes = QByteArray(reinterpret_cast<const char*>(content.data()), int(content.size()));
    return true;
}
