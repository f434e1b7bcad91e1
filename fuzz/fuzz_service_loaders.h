#pragma once
// What the fuzz targets of the publisher services' loaders and their regression replay share: one
// input through the loader the game runs on it. Built from the services' own sources, so the
// engine-only fuzz tree needs no game library.

#include <cstddef>
#include <cstdint>

namespace tp::fuzz {

/// The remote-config file (--remote-config, or remote_config.json in the data folder), from bytes
/// written to a file, through the same file reader the game uses.
void loadRemoteConfigBytes(const uint8_t* data, size_t size);
/// The notification record kept in the preference store under "Notifications", from bytes.
void loadNotificationRecordBytes(const uint8_t* data, size_t size);

}  // namespace tp::fuzz
