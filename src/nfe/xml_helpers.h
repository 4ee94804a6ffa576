#pragma once

// Text helpers that prepare NF-e XML for the tag scanner: UTF-8 detection,
// the XML declaration, the moves between wide text and byte forms, and the
// decoding of character entities. Plain substring work, no XML parser.
//
// "UTF-8 form held one byte per character": the UTF-8 bytes of a text, each
// byte widened through the Windows-1252 table, so narrowing gives the bytes
// back exactly.

#include "platform/textoxml.h"

#include <QByteArray>
#include <QString>

namespace nfe {

// <?xml version="1.0" encoding="UTF-8"?> (inline, so that it is ready before
// any namespace-scope object that is initialised from it)
inline const QString CUTF8DeclaracaoXML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// True when "utf-8" follows "encoding" within the first 50 characters.
bool XmlEhUTF8(const QString& AXML);

// The text unchanged when it declares UTF-8; otherwise the UTF-8 declaration
// followed by the text, without its own declaration, in UTF-8 form held one
// byte per character.
QString ConverteXMLtoUTF8(const QString& AXML);
// The same text narrowed to its bytes (the UTF-8 bytes behind the
// declaration), made in one conversion.
QByteArray ConverteXMLtoUTF8Bytes(const QString& AXML);
// The UTF-8 declaration followed by the UTF-8 bytes of a decoded text,
// without its own declaration: what ConverteXMLtoUTF8Bytes gives a text that
// does not declare UTF-8.
QByteArray ComDeclaracaoUTF8(const QString& AXML);

// The document type declaration of the text's markup as written ("<!DOCTYPE
// nfeProc [<!ENTITY forn \"A\">]>"; its first 80 characters and "..." when
// longer); empty when it has none. One inside a comment, a CDATA section or a
// processing instruction is their text, no markup.
QString DeclaracaoDeTipo(const QString& texto);

// From the first "<?" through the first "?>" after it; empty when missing.
QString ObtemDeclaracaoXML(const QString& AXML);

// Removes the text's declaration: every copy when aTodas, else the first.
QString RemoverDeclaracaoXML(const QString& AXML, bool aTodas = false);

// Puts ADeclaracao in front when it is a declaration and the text has none.
QString InserirDeclaracaoXMLSeNecessario(const QString& AXML, const QString& ADeclaracao = CUTF8DeclaracaoXML);

// A text that declares UTF-8 decoded (invalid sequences become U+FFFD) and
// without the first copy of its declaration; any other text unchanged.
QString ConverteXMLtoNativeString(const QString& AXML);

// ParseText (platform/textoxml.h) decodes the entities of a whole document.
using platform::ParseText;

// One field value: CDATA markers removed, or the basic entities and the
// "&#x" escapes decoded; trimmed.
QString ReverterFiltroTextoXML(const QString& ATexto);

// One value cut out of a text that keeps its character references, decoded
// once: in one pass from left to right each entity of ParseText and each
// decimal reference becomes its character, and so does each "&#x" escape of
// ReverterFiltroTextoXML ("&#x", hexadecimal digits, ";") when aTexto; what a
// reference becomes is never read again ("&amp;lt;" gives "&lt;"), and one
// that does not end ("&amp", "&#65", "&#x41" without their ";") stays as
// written. With aTexto each "<![CDATA[" ... "]]>" section loses its markers
// and keeps its text as written, references and all ("<![CDATA[A &amp; B]]>"
// gives "A &amp; B"); a section that never closes holds the rest of the
// value. Narrowed to Windows-1252 and trimmed.
QString DecodificarValor(QStringView valor, bool aTexto);

// The text as the code page keeps it: itself (no copy) when every character
// has a Windows-1252 form, else narrowed (each character it lacks as "?").
QString ComoWin1252(const QString& texto);

// 1-based position of SubStr in S at or after Offset; 0 when absent.
int RetornarPosEx(const QString& SubStr, const QString& S, unsigned Offset = 1);

} // namespace nfe
