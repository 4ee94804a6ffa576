#pragma once

// The typed reads of a child element that every NFS-e reader makes: the
// child found by its local name (any prefix), its content as one field kind
// (leitura_xml.h), the empty value of the kind when it is absent.

#include "nfse/leitura_xml.h"
#include "nfse/xml_documento.h"
#include "platform/datetime.h"

#include <QString>

namespace nfse::campos {

inline const TXmlNode* filho(const TXmlNode* no, const char* nome) {
    return no ? no->Childrens()->FindAnyNs(QLatin1String(nome)) : nullptr;
}
inline QString str(const TXmlNode* no, const char* nome) {
    return ObterConteudoTag(filho(no, nome), TTipoCampo::tcStr).toString();
}
inline int inteiro(const TXmlNode* no, const char* nome) {
    return ObterConteudoTag(filho(no, nome), TTipoCampo::tcInt).toInt();
}
inline double de2(const TXmlNode* no, const char* nome) {
    return ObterConteudoTag(filho(no, nome), TTipoCampo::tcDe2).toDouble();
}
inline double de4(const TXmlNode* no, const char* nome) {
    return ObterConteudoTag(filho(no, nome), TTipoCampo::tcDe4).toDouble();
}
inline platform::TDateTime data(const TXmlNode* no, const char* nome, TTipoCampo tipo) {
    return ObterConteudoTag(filho(no, nome), tipo).toDouble();
}

} // namespace nfse::campos
