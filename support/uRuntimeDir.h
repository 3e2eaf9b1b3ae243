#pragma once

#include <QString>

#include <stdexcept>

namespace support {

// No folder for locks and local sockets is safe to use; what() says why, in Czech.
class ERuntimeFolder : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The per-user folder for locks and local sockets, without a trailing '/': the platform's
// runtime location; when the platform refuses one, the folder "zorvane-<user id>" in the
// temporary folder, created for this user alone. Never a folder other users can write to:
// throws ERuntimeFolder when that folder is not a real folder owned by this user with
// access for nobody else.
QString RuntimeFolder();

// The local-socket name for an endpoint called `name`: a path inside RuntimeFolder()
// on systems where local sockets are files (so other users cannot squat on it), the
// bare name elsewhere. Throws ERuntimeFolder as RuntimeFolder does.
QString LocalEndpointName(const QString& name);

} // namespace support
