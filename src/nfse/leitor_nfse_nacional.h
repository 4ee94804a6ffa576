#pragma once

// The reader of the national NFS-e standard (namespace
// http://www.sped.fazenda.gov.br/nfse, layouts 1.00 and 1.01), which every
// municipality issues or shares from 2026 on, and what tells its documents
// apart: an NFS-e, a registered event, a DPS or an event request.

#include "nfse/leitor_nfse.h"
#include "nfse/nfse_tipos.h"
#include "platform/datetime.h"

#include <QString>
#include <cstdint>

namespace nfse {

// The namespace of every element of the national standard.
const QString& NamespaceNacional();

// What a document of the national standard is.
enum class TTipoNacional : std::uint8_t {
    tnNenhum,       // not of the national standard (a municipal document)
    tnNFSe,         // an NFS-e (root NFSe)
    tnEvento,       // a registered event (root evento)
    tnDPS,          // a DPS alone (root DPS): the request an NFS-e is made from, no NFS-e
    tnPedRegEvento, // an event request alone (root pedRegEvento): not yet an event
};

// The kind of the element by its namespace and local name; tnNenhum for an
// element of any other namespace or name.
TTipoNacional TipoNacional(const TXmlNode& ANode);

// A registered event of the national standard, or the request alone: the
// request (infPedReg) and, for a registered one, what registration added.
struct TEventoNacional {
    QString Id;                               // infEvento/@Id (or infPedReg/@Id of a request alone)
    QString chNFSe;                           // key (50 digits) of the NFS-e the event acts on
    TtpEvento tpEvento = TtpEvento::teNenhum; // the event group; teNenhum for a group the code table lacks
    QString Grupo;                            // the group's element name as written ("e101101"), any group
    QString cMotivo;                          // the group's reason code, when it has one
    QString xMotivo;                          // the group's reason text, when it has one
    QString chSubstituta;                     // e105102: key of the NFS-e that replaces the one cancelled
    int TpAmb = 0;                            // infPedReg/tpAmb: 1 production, 2 test; 0 when absent
    QString Autor;                            // CNPJAutor, else CPFAutor, of the request
    TDateTime dhEvento = 0;                   // when the author made the request
    TDateTime dhProc = 0;                     // when the event was registered (0 for a request alone)
    int nSeqEvento = 0;                       // sequence of events of the same type (0 for a request alone)

    // The NFS-e is cancelled: by its author (e101101), granted after the tax
    // office's review (e105104) or ex officio (e305101).
    bool Cancela() const;
    // The NFS-e is cancelled because chSubstituta replaces it (e105102).
    bool Substitui() const;
};

// The event of an element evento (its infEvento and the request in it) or
// of an element pedRegEvento (its request only). Raises platform::Exception
// with a Portuguese message for any other element.
TEventoNacional LerEventoNacional(const TXmlNode& ANode);

// What names a document of the national standard before it is read.
struct TIdentificacaoNacional {
    TTipoNacional Tipo = TTipoNacional::tnNenhum;
    // tpAmb: 1 production, 2 test (homologação, no fiscal value); 0 when
    // absent, as in every municipal document.
    int TpAmb = 0;
    // The key. Of an NFS-e its access key (infNFSe/@Id without "NFS", 50
    // digits); of an event or event request the key of the NFS-e it acts on
    // (chNFSe); of a DPS its identifier (infDPS/@Id without "DPS").
    QString Chave;
    // nNFSe of an NFS-e, nDPS of a DPS, as written.
    QString Numero;
    // The provider's CNPJ or CPF of an NFS-e (the issuer's when the DPS
    // gives none) or of a DPS.
    QString Prestador;
    // The layout version: versao of the root.
    QString Versao;
    // A registered event (tnEvento), or the request alone (tnPedRegEvento).
    TEventoNacional Evento;
};

// The identification of an element; Tipo tnNenhum for an element that is no
// document of the national standard. An event's dates that do not convert
// raise platform::EConvertError.
TIdentificacaoNacional IdentificacaoNacional(const TXmlNode& ANode);

// Reads an NFS-e of the national standard (root NFSe) into the same fields
// of the document the ABRASF reader fills for the rest of the program, and
// into the national-layout parts of the model (infNFSe, subst, tribMun,
// tribFed, totTrib ...); a DPS alone is read as the RPS it is (tpXML
// txmlRPS). An event or an event request is no document: reading one raises
// a Portuguese message that names it.
class TNFSeR_PadraoNacional : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    QString NomeClasse() const override { return QStringLiteral("TNFSeR_PadraoNacional"); }
    bool LerXml() override;

protected:
    void LerInfNFSe(const TXmlNode* ANode);
    void LerEmitente(const TXmlNode* ANode);
    void LerValoresNFSe(const TXmlNode* ANode);
    void LerInfDPS(const TXmlNode* ANode);
    void LerSubstituicao(const TXmlNode* ANode);
    void LerPrestador(const TXmlNode* ANode);
    void LerTomador(const TXmlNode* ANode);
    void LerIntermediario(const TXmlNode* ANode);
    void LerServico(const TXmlNode* ANode);
    void LerValores(const TXmlNode* ANode);
    void LerTribMun(const TXmlNode* ANode);
    void LerTribFed(const TXmlNode* ANode);
    void LerTotTrib(const TXmlNode* ANode);
    void LerIBSCBS(const TXmlNode* ANode);

    QString FVersao; // versao of the DPS read (of the NFS-e when its DPS has none)
};

} // namespace nfse
