#pragma once

#include <QString>

namespace support {

// The per-user folder for locks and local sockets, without a trailing '/':
// the platform's runtime location, or the temporary folder when there is none.
QString RuntimeFolder();

// The local-socket name for an endpoint called `name`: a path inside RuntimeFolder()
// on systems where local sockets are files (so other users cannot squat on it), the
// bare name elsewhere.
QString LocalEndpointName(const QString& name);

} // namespace support
