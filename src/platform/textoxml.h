#pragma once

// Character entities of XML text, shared by the NF-e and NFS-e sides: the
// decoding of a whole document and the escaping of a field text. Plain
// substring work, no XML parser.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Replace-all that leaves the text untouched when the pattern is absent.
void SubstituirTodos(QString& texto, QStringView de, QStringView para);

// Decode true: bytes decoded as UTF-8 (IsUTF8) or widened from Windows-1252,
// then the character entities replaced in their fixed order and the decimal
// references ("&#216;") by their characters. Decode false: widened, then
// & < > " ' escaped.
QString ParseText(const QByteArray& Texto, bool Decode = true, bool IsUTF8 = true);

// The decoding of ParseText on a text already widened.
QString DecodificarEntidades(QString texto);

// The entity of that decoding or the decimal reference that starts with the
// "&" at p of `texto`: its end (one past the ";"), what it stands for in
// `caractere`; 0 when none starts there.
qsizetype ReferenciaEm(QStringView texto, qsizetype p, char32_t& caractere);

} // namespace platform
