#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

namespace snapkeep {

// A PNG file with uncompressed text chunks (tEXt) put in after its header. The thumbnail
// convention's readers (GLib's among them) look for their keys in tEXt chunks only, and Qt writes
// a long text, such as a deep folder's URI, as a compressed zTXt chunk. Keys and texts are taken
// as Latin-1 bytes, as a tEXt chunk holds them. An input that is no PNG comes back unchanged.
QByteArray WithTextChunks(const QByteArray& png, const std::vector<std::pair<QByteArray, QByteArray>>& texts);

}  // namespace snapkeep
