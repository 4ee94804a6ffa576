// The reader of the national NFS-e standard: the NFS-e (infNFSe and the DPS
// it holds) into the fields the rest of the program reads as it reads a
// municipal NFS-e, the national-layout parts of the model beside them; the
// events and requests named by their root.

#include "nfse/leitor_nfse_nacional.h"

#include "nfse/campos_xml.h"
#include "nfse/nfse_conversao_nacional.h"
#include "platform/municipios.h"

#include <QRegularExpression>

namespace nfse {

namespace {

using campos::data;
using campos::de2;
using campos::filho;
using campos::inteiro;
using campos::str;

// A null element gives an empty string here, so callers may pass the result of a child lookup
// without testing it first.
QString atributo(const TXmlNode* no, const char* nome) {
    return no ? ObterConteudoTag(no->Attributes()->Items(QLatin1String(nome))) : QString();
}

// The identifier without its letters ("NFS", "DPS", "EVT", "PRE").
QString semPrefixo(const QString& id, const char* prefixo) {
    // The cut is a fixed three characters, so the prefix passed in has to be three long: "NFS123"
    // with "NFS" gives "123". An identifier that does not start with the prefix, an empty one
    // included, comes back whole.
    return id.startsWith(QLatin1String(prefixo)) ? id.mid(3) : id;
}

// CNPJ, else CPF, of a person of the layout.
QString cnpjCpf(const TXmlNode* pessoa) {
    // An empty CNPJ element counts as no CNPJ, so the CPF is then tried; when both hold text the
    // CNPJ wins.
    const QString cnpj = str(pessoa, "CNPJ");
    return cnpj.isEmpty() ? str(pessoa, "CPF") : cnpj;
}

// Call it after CodigoMunicipio and, where the layout gives one, UF are set. The name is
// overwritten in any case, but a state already read from the XML is kept and the table's state
// fills an empty one. A code that is not a number is looked up as 0.
void preencheMunicipio(TEndereco& e) {
    bool ok = false;
    const int codigo = e.CodigoMunicipio.toInt(&ok);
    const platform::TMunicipioIBGE m = platform::MunicipioIBGE(ok ? codigo : 0);
    e.xMunicipio = m.Nome;
    if (e.UF.isEmpty())
        e.UF = m.UF;
}

// An address of the DPS (end: endNac or endExt, then the street); abroad,
// the country's code of the fiscal documents and the state "EX", as a
// municipal reader gives a taker abroad.
void lerEndereco(const TXmlNode* end, TEndereco& e) {
    // Without the group the address keeps what it had; nothing is blanked.
    if (!end)
        return;
    // endNac is tried first, and endExt is looked at only when it is absent. With neither, the
    // street fields below are still read while municipality, country and state stay as they were.
    if (const TXmlNode* nac = filho(end, "endNac")) {
        e.CodigoMunicipio = str(nac, "cMun");
        e.CEP = str(nac, "CEP");
        preencheMunicipio(e);
    } else if (const TXmlNode* ext = filho(end, "endExt")) {
        const QString pais = str(ext, "cPais");
        e.CodigoPais = SiglaISO2ToCodIBGEPais(pais);
        // A negative result is stored as 0, which LerPrestador takes to mean that no country was
        // given.
        if (e.CodigoPais < 0)
            e.CodigoPais = 0;
        e.xPais = pais;
        e.CEP = str(ext, "cEndPost");
        e.xMunicipio = str(ext, "xCidade");
        // The test is on the code, not on the text of cPais: a country that yielded no code was
        // set to 0 just above and so gets "EX" too, while 1058 leaves the state alone.
        if (e.CodigoPais != 1058)
            e.UF = QStringLiteral("EX");
    }
    e.Endereco = str(end, "xLgr");
    e.Numero = str(end, "nro");
    e.Complemento = str(end, "xCpl");
    e.Bairro = str(end, "xBairro");
}

// Both fields are overwritten, even with empty text. A caller with two possible places for the
// contact must test the result before calling again, as LerEmitente does.
void lerContato(const TXmlNode* pessoa, TContato& c) {
    c.Telefone = str(pessoa, "fone");
    c.Email = str(pessoa, "email");
}

// A person of the DPS (taker or intermediary): identification, name,
// address and contact.
void lerPessoa(const TXmlNode* pessoa, TIdentificacao& id, QString& nome, TEndereco& end, TContato& contato) {
    id.CpfCnpj = cnpjCpf(pessoa);
    id.Nif = str(pessoa, "NIF");
    id.CAEPF = str(pessoa, "CAEPF");
    id.InscricaoMunicipal = str(pessoa, "IM");
    nome = str(pessoa, "xNome");
    lerEndereco(filho(pessoa, "end"), end);
    // The contact is read from the person's own element, beside the address, unlike the issuer's,
    // which LerEmitente looks for inside the address group first.
    lerContato(pessoa, contato);
}

// The meaning of tribISSQN. Code 1 is the taxable operation in every
// version; codes 2 to 4 mean export, not subject and immunity in 1.00 but
// immunity, export and not subject in 1.01. The elements only an immunity
// (tpImunidade) and only an export (cPaisResult) carry decide first; without
// either, the version of the DPS does.
TtribISSQN tribISSQN(const QString& codigo, bool imunidade, bool exportacao, const QString& versao) {
    // An empty code is settled here, before the immunity and export signs are looked at, so those
    // signs count only beside a code other than "1".
    if (codigo == QLatin1String("1") || codigo.isEmpty())
        return TtribISSQN::tiOperacaoTributavel;
    if (imunidade)
        return TtribISSQN::tiImunidade;
    if (exportacao)
        return TtribISSQN::tiExportacao;
    // Reached when neither sign is present. Code "2" is then immunity with version "1.01" and
    // export with "1.00"; an empty or unknown version is read as 1.00, since only the exact text
    // "1.01" selects the newer table.
    const bool v101 = versao.trimmed() == QLatin1String("1.01");
    if (codigo == QLatin1String("2"))
        return v101 ? TtribISSQN::tiImunidade : TtribISSQN::tiExportacao;
    if (codigo == QLatin1String("3"))
        return v101 ? TtribISSQN::tiExportacao : TtribISSQN::tiNaoIncidencia;
    if (codigo == QLatin1String("4"))
        return v101 ? TtribISSQN::tiNaoIncidencia : TtribISSQN::tiImunidade;
    // A code outside "1" to "4" is treated as a taxable operation, so the result is one of the
    // four values that LerTribMun switches on.
    return TtribISSQN::tiOperacaoTributavel;
}

// Which of PIS, COFINS and CSLL tpRetPisCofins says were withheld. Codes 1
// (PIS/COFINS withheld) and 2 (not withheld) mean the same in both
// versions; 0 and 3 to 9 are of 1.01.
struct TRetencaoFederal {
    // The defaults matter: the empty braces returned for codes not listed in retencaoFederal mean
    // that none of the three was withheld.
    bool pis = false;
    bool cofins = false;
    bool csll = false;
};
TRetencaoFederal retencaoFederal(const QString& codigo) {
    // Empty or non-numeric text converts to 0 and lands in the default case together with codes 0
    // and 2, giving nothing withheld. The flags in each row stand in the order pis, cofins, csll.
    switch (codigo.trimmed().toInt()) {
    case 1:
        return {true, true, false};
    case 3:
        return {true, true, true};
    case 4:
        return {true, true, false};
    case 5:
        return {true, false, false};
    case 6:
        return {false, true, false};
    case 7:
        return {false, true, true};
    case 8:
        return {false, false, true};
    case 9:
        return {true, false, true};
    default:
        return {};
    }
}

TnfseSimNao simNao(bool sim) {
    return sim ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

// The event group of a request: its one child named "e" and six digits.
const TXmlNode* grupoDoEvento(const TXmlNode* infPedReg) {
    // The pattern is anchored at both ends: "e101101" matches, while "e10110" or a name with a
    // suffix does not. It is static so that the expression is built once and reused.
    static const QRegularExpression nome(QStringLiteral("^e\\d{6}$"));
    if (!infPedReg)
        return nullptr;
    const TXMLNodeList& filhos = *infPedReg->Childrens();
    // The first matching child in document order is taken, and the local name is compared so that
    // a namespace prefix does not get in the way.
    for (int i = 0; i < filhos.Count(); ++i)
        if (nome.match(filhos.Items(i)->LocalName()).hasMatch())
            return filhos.Items(i);
    return nullptr;
}

} // namespace

// The string is a function-local static, so the returned reference stays valid after the call and
// every caller shares one object.
const QString& NamespaceNacional() {
    static const QString ns = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");
    return ns;
}

// The namespace is tested before the name: an element called NFSe in another namespace is
// tnNenhum, which keeps other layouts with the same root name out. Names are compared with their
// case, so "nfse" is not recognised.
TTipoNacional TipoNacional(const TXmlNode& ANode) {
    if (ANode.NamespaceURI() != NamespaceNacional())
        return TTipoNacional::tnNenhum;
    const QString nome = ANode.LocalName();
    if (nome == QLatin1String("NFSe"))
        return TTipoNacional::tnNFSe;
    if (nome == QLatin1String("evento"))
        return TTipoNacional::tnEvento;
    if (nome == QLatin1String("DPS"))
        return TTipoNacional::tnDPS;
    if (nome == QLatin1String("pedRegEvento"))
        return TTipoNacional::tnPedRegEvento;
    return TTipoNacional::tnNenhum;
}

// Cancellation by substitution is left out on purpose of this test and answered by Substitui, so
// the two are not true together. Code that asks whether an event cancels the NFS-e in either way
// has to call both.
bool TEventoNacional::Cancela() const {
    return tpEvento == TtpEvento::teCancelamento || tpEvento == TtpEvento::teCancelamentoDeferido ||
           tpEvento == TtpEvento::teCancelamentoPorOficio;
}

bool TEventoNacional::Substitui() const {
    return tpEvento == TtpEvento::teCancelamentoSubstituicao;
}

// Both accepted roots are reduced to the same infPedReg element, held in ped, and the fields
// common to them are read from it once. nSeqEvento and dhProc come from infEvento alone, so for a
// bare request they keep the defaults of the structure.
TEventoNacional LerEventoNacional(const TXmlNode& ANode) {
    TEventoNacional e;
    const TXmlNode* ped = nullptr;
    switch (TipoNacional(ANode)) {
    case TTipoNacional::tnEvento: {
        const TXmlNode* inf = filho(&ANode, "infEvento");
        e.Id = atributo(inf, "Id");
        e.nSeqEvento = inteiro(inf, "nSeqEvento");
        e.dhProc = data(inf, "dhProc", TTipoCampo::tcDatHor);
        // The registered event wraps the request it answers, so infPedReg lies two levels down
        // here and directly under the root in the other case.
        ped = filho(filho(inf, "pedRegEvento"), "infPedReg");
        break;
    }
    case TTipoNacional::tnPedRegEvento:
        ped = filho(&ANode, "infPedReg");
        e.Id = atributo(ped, "Id");
        break;
    default:
        // Thrown for an NFS-e, a DPS or a foreign element. IdentificacaoNacional calls this
        // function for the two event kinds alone, so it does not meet this exception.
        throw platform::Exception(
            QStringLiteral("o elemento %1 não é um evento de NFS-e do padrão nacional").arg(ANode.LocalName()));
    }
    e.chNFSe = str(ped, "chNFSe");
    e.TpAmb = inteiro(ped, "tpAmb");
    e.Autor = str(ped, "CNPJAutor");
    if (e.Autor.isEmpty())
        e.Autor = str(ped, "CPFAutor");
    e.dhEvento = data(ped, "dhEvento", TTipoCampo::tcDatHor);
    if (const TXmlNode* grupo = grupoDoEvento(ped)) {
        e.Grupo = grupo->LocalName();
        bool ok = false;
        const TtpEvento t = StrTotpEvento(ok, e.Grupo);
        // A group whose name the converter does not know still leaves that name in Grupo, with
        // tpEvento as teNenhum, so the event can be reported although Cancela and Substitui both
        // answer false.
        e.tpEvento = ok ? t : TtpEvento::teNenhum;
        // The reason sits in infRej, in infAnRej or straight in the event group, tried in that
        // order. Ending with the group itself means motivo is not null when cMotivo and xMotivo
        // are read.
        const TXmlNode* motivo = filho(grupo, "infRej");
        if (!motivo)
            motivo = filho(grupo, "infAnRej");
        if (!motivo)
            motivo = grupo;
        e.cMotivo = str(motivo, "cMotivo");
        e.xMotivo = str(motivo, "xMotivo");
        // Read from the group and not from motivo, since the substitute's key belongs to the event
        // itself and not to the nested reason.
        e.chSubstituta = str(grupo, "chSubstituta");
    }
    return e;
}

// Gives the identity of a national document of any of the four kinds without filling a TNFSe. A
// root that is none of them raises nothing: the result has Tipo tnNenhum, and callers should test
// that before using the other fields.
TIdentificacaoNacional IdentificacaoNacional(const TXmlNode& ANode) {
    TIdentificacaoNacional d;
    d.Tipo = TipoNacional(ANode);
    d.Versao = atributo(&ANode, "versao");
    switch (d.Tipo) {
    case TTipoNacional::tnNFSe: {
        const TXmlNode* inf = filho(&ANode, "infNFSe");
        d.Chave = semPrefixo(atributo(inf, "Id"), "NFS");
        d.Numero = str(inf, "nNFSe");
        const TXmlNode* dps = filho(filho(inf, "DPS"), "infDPS");
        d.TpAmb = inteiro(dps, "tpAmb");
        d.Prestador = cnpjCpf(filho(dps, "prest"));
        if (d.Prestador.isEmpty())
            d.Prestador = cnpjCpf(filho(inf, "emit"));
        break;
    }
    case TTipoNacional::tnDPS: {
        const TXmlNode* dps = filho(&ANode, "infDPS");
        d.Chave = semPrefixo(atributo(dps, "Id"), "DPS");
        d.Numero = str(dps, "nDPS");
        d.TpAmb = inteiro(dps, "tpAmb");
        d.Prestador = cnpjCpf(filho(dps, "prest"));
        break;
    }
    case TTipoNacional::tnEvento:
    case TTipoNacional::tnPedRegEvento:
        d.Evento = LerEventoNacional(ANode);
        // Chave is the key of the NFS-e that the event names, not the event's own identifier,
        // which remains in Evento.Id.
        d.Chave = d.Evento.chNFSe;
        d.TpAmb = d.Evento.TpAmb;
        break;
    case TTipoNacional::tnNenhum:
        break;
    }
    return d;
}

// ---- the reader ----------------------------------------------------------------------------

bool TNFSeR_PadraoNacional::LerXml() {
    // An element already parsed is read even without its text (an event of
    // the file splitter has none).
    if (Arquivo.isEmpty() && !Elemento)
        throw platform::Exception(QStringLiteral("Arquivo xml não carregado."));
    // raiz points into the reader's own document or, when Elemento is set, into the caller's tree.
    // In the first case it is valid only until FDocument is reset at the end of this method.
    const TXmlNode* raiz = NormatizarEParsear();
    if (!raiz)
        throw platform::Exception(QStringLiteral("Arquivo xml vazio."));
    const TTipoNacional tipo = TipoNacional(*raiz);
    // Events are told apart from unrelated XML so that the message names what was received. There
    // is no default case, which lets a compiler warn if a kind is added to the enumeration and not
    // handled here.
    switch (tipo) {
    case TTipoNacional::tnNFSe:
    case TTipoNacional::tnDPS:
        break;
    case TTipoNacional::tnEvento:
    case TTipoNacional::tnPedRegEvento:
        throw platform::Exception(
            QStringLiteral("o XML é %1 de NFS-e do padrão nacional (elemento raiz %2), não uma NFS-e")
                .arg(tipo == TTipoNacional::tnEvento ? QStringLiteral("um evento")
                                                     : QStringLiteral("um pedido de registro de evento"),
                     raiz->LocalName()));
    case TTipoNacional::tnNenhum:
        throw platform::Exception(
            QStringLiteral("o XML não é uma NFS-e do padrão nacional (elemento raiz %1)").arg(raiz->LocalName()));
    }
    // Clearing waits until the root has been accepted, so a rejected document leaves the previous
    // contents of NFSe in place. It has to come before the reading, because deductions and taxes
    // are appended to lists and several fields are filled only when empty; a second reading would
    // otherwise mix two documents.
    NFSe.Clear();
    // The root's version is the starting value; LerInfNFSe replaces it when the DPS inside states
    // its own. LerTribMun depends on it to interpret tribISSQN.
    FVersao = atributo(raiz, "versao");
    if (tipo == TTipoNacional::tnNFSe) {
        tpXML = TtpXML::txmlNFSe;
        LerInfNFSe(filho(raiz, "infNFSe"));
    } else {
        tpXML = TtpXML::txmlRPS;
        // A DPS without tribMun does not reach the choice made in LerTribMun, so the state "none
        // given" is set beforehand; when the group exists, LerTribMun overwrites it.
        NFSe.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
        LerInfDPS(filho(raiz, "infDPS"));
    }
    // Frees the parsed tree, after which Document() returns null and no node taken from it may be
    // used. With Elemento set the tree belongs to the caller and is not touched by this.
    FDocument.reset();
    // True says that the root was of an accepted kind. An absent infNFSe or infDPS is passed over
    // by the methods below and does not change the result; failures are raised as exceptions.
    return true;
}

// Works in three stages: the data the system wrote in infNFSe, then the DPS nested in it, then the
// computed amounts laid over the declared ones. Moving the last stage before LerInfDPS would let
// the declared values win.
void TNFSeR_PadraoNacional::LerInfNFSe(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TinfNFSe& inf = NFSe.infNFSe;
    bool ok = false;
    inf.ID = atributo(ANode, "Id");
    // Several values are stored twice, in the national part (infNFSe) and in the field that
    // municipal readers fill. A change to one assignment has to be carried to its twin.
    NFSe.InfID.ID = inf.ID;
    NFSe.ChaveAcesso = semPrefixo(inf.ID, "NFS");
    inf.xLocEmi = str(ANode, "xLocEmi");
    inf.xLocPrestacao = str(ANode, "xLocPrestacao");
    inf.nNFSe = str(ANode, "nNFSe");
    NFSe.Numero = inf.nNFSe;
    inf.cLocIncid = inteiro(ANode, "cLocIncid");
    inf.xLocIncid = str(ANode, "xLocIncid");
    inf.xTribNac = str(ANode, "xTribNac");
    inf.xTribMun = str(ANode, "xTribMun");
    inf.xNBS = str(ANode, "xNBS");
    inf.verAplic = str(ANode, "verAplic");
    NFSe.verAplic = inf.verAplic;
    // ok is not examined for these three fields: with an unknown or absent code each one holds
    // whatever its converter returns.
    inf.ambGer = StrToambGer(ok, str(ANode, "ambGer"));
    inf.tpEmis = StrTotpEmis(ok, str(ANode, "tpEmis"));
    inf.procEmi = StrToprocEmi(ok, str(ANode, "procEmi"));
    inf.cStat = inteiro(ANode, "cStat");
    inf.dhProc = data(ANode, "dhProc", TTipoCampo::tcDatHor);
    inf.nDFSe = str(ANode, "nDFSe");
    // The issuer has to be read before the DPS, because LerPrestador completes the provider from
    // emit_. For the same reason xTribNac is set above: LerServico takes the item's description
    // from it.
    LerEmitente(filho(ANode, "emit"));
    LerValoresNFSe(ANode);

    NFSe.Servico.MunicipioIncidencia = inf.cLocIncid;
    // The name is composed as municipality, slash, state. Without a positive code nothing is
    // looked up and the field is left alone, which avoids a text made of the slash alone.
    if (inf.cLocIncid > 0) {
        const platform::TMunicipioIBGE m = platform::MunicipioIBGE(inf.cLocIncid);
        NFSe.Servico.xMunicipioIncidencia = m.Nome + QLatin1Char('/') + m.UF;
    }
    NFSe.Servico.xCodigoTributacaoMunicipio = inf.xTribMun;

    const TXmlNode* dps = filho(ANode, "DPS");
    // The DPS carries the taxation; its own version reads it.
    if (const QString versao = atributo(dps, "versao"); !versao.isEmpty())
        FVersao = versao;
    LerInfDPS(filho(dps, "infDPS"));
    LerIBSCBS(filho(ANode, "IBSCBS"));

    // The values the system computed replace those the DPS declared.
    TValores& v = NFSe.Servico.Valores;
    const TValoresNfse& vn = NFSe.ValoresNfse;
    // The test is for the presence of vBC, not for its value: a base computed as 0 replaces the
    // earlier one, while an absent vBC leaves it untouched.
    if (filho(filho(ANode, "valores"), "vBC"))
        v.BaseCalculo = vn.BaseCalculo;
    // Here zero means not given. With pAliqAplic 5.00 and a declared pAliq of 2.00 the rate
    // becomes 5.00; with pAliqAplic 0 it stays 2.00.
    if (vn.Aliquota != 0)
        v.Aliquota = vn.Aliquota;
    // Assigned without a test, because the DPS methods of this reader do not set ValorIss; the
    // computed tax, zero included, is its one source.
    v.ValorIss = vn.ValorIss;
    // The declared amount has priority. The computed deduction steps in when the DPS left the
    // amount at zero, as it may when it states the reduction as the percentage pDR.
    if (v.ValorDeducoes == 0)
        v.ValorDeducoes = vn.vCalcDR;
    // LerValores already ran this, but before ValorIss was known. It must run again after the
    // assignments above, or the withheld ISS and the net value would be based on the declared
    // figures alone.
    CalcularValores();
}

void TNFSeR_PadraoNacional::LerEmitente(const TXmlNode* ANode) {
    if (!ANode)
        return;
    // The issuer is kept apart from NFSe.Prestador, since the one who issues need not be the
    // provider; LerPrestador decides from tpEmit whether to use these data.
    TDadosPessoa& e = NFSe.infNFSe.emit_;
    e.Identificacao.CpfCnpj = cnpjCpf(ANode);
    e.Identificacao.InscricaoMunicipal = str(ANode, "IM");
    e.RazaoSocial = str(ANode, "xNome");
    e.NomeFantasia = str(ANode, "xFant");
    // The issuer's address is flat, with cMun, UF and CEP beside the street, whereas lerEndereco
    // expects a nested endNac or endExt, so the fields are read one by one here.
    if (const TXmlNode* end = filho(ANode, "enderNac")) {
        e.Endereco.Endereco = str(end, "xLgr");
        e.Endereco.Numero = str(end, "nro");
        e.Endereco.Complemento = str(end, "xCpl");
        e.Endereco.Bairro = str(end, "xBairro");
        e.Endereco.CodigoMunicipio = str(end, "cMun");
        e.Endereco.UF = str(end, "UF");
        e.Endereco.CEP = str(end, "CEP");
        preencheMunicipio(e.Endereco);
        lerContato(end, e.Contato);
    }
    // The contact is sought inside the address first and beside it second. The second reading
    // happens only when the first found neither telephone nor e-mail, since it would overwrite
    // both.
    if (e.Contato.Telefone.isEmpty() && e.Contato.Email.isEmpty())
        lerContato(ANode, e.Contato);
}

// Receives infNFSe itself and not its valores child, because the free text may lie at either
// level.
void TNFSeR_PadraoNacional::LerValoresNFSe(const TXmlNode* ANode) {
    const TXmlNode* v = filho(ANode, "valores");
    TValoresNfse& vn = NFSe.ValoresNfse;
    if (v) {
        vn.vCalcDR = de2(v, "vCalcDR");
        vn.tpBM = str(v, "tpBM");
        vn.vCalcBM = de2(v, "vCalcBM");
        vn.BaseCalculo = de2(v, "vBC");
        vn.Aliquota = de2(v, "pAliqAplic");
        vn.ValorIss = de2(v, "vISSQN");
        vn.vTotalRet = de2(v, "vTotalRet");
        vn.ValorLiquidoNfse = de2(v, "vLiq");
    }
    // The copy is taken after the fields are filled; made any earlier, the national part would not
    // hold the amounts just read.
    NFSe.infNFSe.valores = vn;
    // The free text: under valores in 1.00, beside it in 1.01.
    NFSe.OutrasInformacoes = str(ANode, "xOutInf");
    if (NFSe.OutrasInformacoes.isEmpty())
        NFSe.OutrasInformacoes = str(v, "xOutInf");
}

// Shared by the DPS inside an NFS-e and by a DPS on its own. In the first case infNFSe is already
// filled and serves as a source for some fields; in the second it is empty and the fallbacks find
// nothing there.
void TNFSeR_PadraoNacional::LerInfDPS(const TXmlNode* ANode) {
    if (!ANode)
        return;
    bool ok = false;
    const QString tpAmb = str(ANode, "tpAmb");
    // An absent tpAmb leaves Producao as it was; any text other than "1" is taken as not
    // production.
    if (!tpAmb.isEmpty())
        NFSe.Producao = simNao(tpAmb == QLatin1String("1"));
    NFSe.DataEmissao = data(ANode, "dhEmi", TTipoCampo::tcDatHor);
    // Both dates are the dhEmi of the DPS. The moment at which the system processed the NFS-e is a
    // separate value, kept in infNFSe.dhProc.
    NFSe.DataEmissaoRps = NFSe.DataEmissao;
    // The number and series of the DPS take the place that the RPS has in municipal layouts, so
    // code that looks for an RPS finds them here.
    NFSe.IdentificacaoRps.Numero = str(ANode, "nDPS");
    NFSe.IdentificacaoRps.Serie = str(ANode, "serie");
    NFSe.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    NFSe.Competencia = data(ANode, "dCompet", TTipoCampo::tcDat);
    // Must be set before LerPrestador is called below, which uses it to decide whether the
    // issuer's data may complete the provider.
    NFSe.tpEmit = StrTotpEmit(ok, str(ANode, "tpEmit"));
    NFSe.OrgaoGerador.CodigoMunicipio = str(ANode, "cLocEmi");
    {
        bool numero = false;
        const int codigo = NFSe.OrgaoGerador.CodigoMunicipio.toInt(&numero);
        NFSe.OrgaoGerador.Uf = platform::MunicipioIBGE(numero ? codigo : 0).UF;
    }
    // The version of the program that generated the NFS-e, if LerInfNFSe found one, is not
    // replaced by that of the DPS.
    if (NFSe.verAplic.isEmpty())
        NFSe.verAplic = str(ANode, "verAplic");
    LerSubstituicao(filho(ANode, "subst"));
    LerPrestador(filho(ANode, "prest"));
    LerTomador(filho(ANode, "toma"));
    LerIntermediario(filho(ANode, "interm"));
    LerServico(filho(ANode, "serv"));
    LerValores(filho(ANode, "valores"));
}

void TNFSeR_PadraoNacional::LerSubstituicao(const TXmlNode* ANode) {
    if (!ANode)
        return;
    bool ok = false;
    NFSe.subst.chSubstda = str(ANode, "chSubstda");
    NFSe.subst.cMotivo = StrTocMotivo(ok, str(ANode, "cMotivo"));
    NFSe.subst.xMotivo = str(ANode, "xMotivo");
    // The NFS-e this one replaces, named by its key as the layout names it.
    NFSe.NfseSubstituida = NFSe.subst.chSubstda;
}

// Unlike the methods for the other persons, this one does not return on a null element: when the
// provider issued the NFS-e, all its data may still come from the issuer.
void TNFSeR_PadraoNacional::LerPrestador(const TXmlNode* ANode) {
    TDadosPrestador& p = NFSe.Prestador;
    // For a DPS read on its own nothing has filled emit_, so the completion at the end copies
    // empty values and changes nothing of substance.
    const TDadosPessoa& emitente = NFSe.infNFSe.emit_;
    const bool prestadorEmite = NFSe.tpEmit == TtpEmit::tePrestador;
    if (ANode) {
        bool ok = false;
        p.IdentificacaoPrestador.CpfCnpj = cnpjCpf(ANode);
        p.IdentificacaoPrestador.Nif = str(ANode, "NIF");
        p.IdentificacaoPrestador.CAEPF = str(ANode, "CAEPF");
        p.IdentificacaoPrestador.InscricaoMunicipal = str(ANode, "IM");
        p.RazaoSocial = str(ANode, "xNome");
        lerEndereco(filho(ANode, "end"), p.Endereco);
        lerContato(ANode, p.Contato);
        if (const TXmlNode* reg = filho(ANode, "regTrib")) {
            const QString op = str(reg, "opSimpNac");
            NFSe.OptanteSN = StrToOptanteSN(ok, op);
            // Decided on the text of the code, independently of the converter above. "2" sets both
            // flags, since the MEI is also within Simples Nacional; "3" sets this one alone;
            // anything else, empty text included, sets neither.
            NFSe.OptanteSimplesNacional = simNao(op == QLatin1String("2") || op == QLatin1String("3"));
            NFSe.OptanteMEISimei = simNao(op == QLatin1String("2"));
            NFSe.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, str(reg, "regApTribSN"));
        }
    }
    // A provider that issued the NFS-e is often given by its registration
    // alone: the issuer's name, registration and address complete it.
    if (!prestadorEmite)
        return;
    // These four fields are completed one at a time, so what the DPS states is kept and the issuer
    // fills just the gaps.
    if (p.IdentificacaoPrestador.CpfCnpj.isEmpty())
        p.IdentificacaoPrestador.CpfCnpj = emitente.Identificacao.CpfCnpj;
    if (p.IdentificacaoPrestador.InscricaoMunicipal.isEmpty())
        p.IdentificacaoPrestador.InscricaoMunicipal = emitente.Identificacao.InscricaoMunicipal;
    if (p.RazaoSocial.isEmpty())
        p.RazaoSocial = emitente.RazaoSocial;
    if (p.NomeFantasia.isEmpty())
        p.NomeFantasia = emitente.NomeFantasia;
    // The address is taken whole or not at all, so that the street of one is not joined to the
    // municipality of the other. The country is tested too, so a provider abroad with a recognised
    // country keeps its own address.
    if (p.Endereco.Endereco.isEmpty() && p.Endereco.CodigoMunicipio.isEmpty() && p.Endereco.CodigoPais == 0)
        p.Endereco = emitente.Endereco;
    // The contact is also treated as a pair: if the DPS gives a telephone but no e-mail, the
    // issuer's e-mail is not added.
    if (p.Contato.Telefone.isEmpty() && p.Contato.Email.isEmpty())
        p.Contato = emitente.Contato;
}

void TNFSeR_PadraoNacional::LerTomador(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TDadosTomador& t = NFSe.Tomador;
    lerPessoa(ANode, t.IdentificacaoTomador, t.RazaoSocial, t.Endereco, t.Contato);
}

void TNFSeR_PadraoNacional::LerIntermediario(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TDadosIntermediario& i = NFSe.Intermediario;
    lerPessoa(ANode, i.Identificacao, i.RazaoSocial, i.Endereco, i.Contato);
    // Repeated from the address just read; lerEndereco sets it for endNac, so for an intermediary
    // abroad there is no code to copy.
    i.CodigoMunicipio = i.Endereco.CodigoMunicipio;
}

void TNFSeR_PadraoNacional::LerServico(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TDadosServico& s = NFSe.Servico;
    bool ok = false;
    if (const TXmlNode* loc = filho(ANode, "locPrest")) {
        s.CodigoMunicipio = str(loc, "cLocPrestacao");
        if (!s.CodigoMunicipio.isEmpty()) {
            const platform::TMunicipioIBGE m = platform::MunicipioIBGE(s.CodigoMunicipio.toInt());
            s.MunicipioPrestacaoServico = m.Nome + QLatin1Char('/') + m.UF;
        }
        // The country is stored only when stated, and a negative result of the conversion becomes
        // 0.
        const QString pais = str(loc, "cPaisPrestacao");
        if (!pais.isEmpty())
            s.CodigoPais = qMax(0, SiglaISO2ToCodIBGEPais(pais));
    }
    if (const TXmlNode* c = filho(ANode, "cServ")) {
        // The national code is the item and subitem of the service list
        // (four digits) and a breakdown of two.
        const QString nacional = str(c, "cTribNac");
        s.CodigoTributacaoMunicipio = str(c, "cTribMun");
        // For cTribNac "010701" the part used is "0107", the item and subitem; the last two digits
        // are dropped here and kept in no other field by this method.
        s.ItemListaServico = NormatizarItemListaServico(nacional.left(4));
        // The description the system wrote is preferred. A DPS read on its own has none, so the
        // text then comes from the service list by the item assigned just above; the order of the
        // two assignments matters.
        s.xItemListaServico =
            NFSe.infNFSe.xTribNac.isEmpty() ? ItemListaServicoDescricao(s.ItemListaServico) : NFSe.infNFSe.xTribNac;
        s.CodigoNBS = str(c, "cNBS");
        s.Discriminacao = str(c, "xDescServ");
        VerificarSeConteudoEhLista(s.Discriminacao);
    }
    if (const TXmlNode* ext = filho(ANode, "comExt")) {
        s.comExt.mdPrestacao = StrTomdPrestacao(ok, str(ext, "mdPrestacao"));
        s.comExt.vincPrest = StrTovincPrest(ok, str(ext, "vincPrest"));
        s.comExt.tpMoeda = inteiro(ext, "tpMoeda");
        s.comExt.vServMoeda = de2(ext, "vServMoeda");
        s.comExt.mecAFComexP = StrTomecAFComexP(ok, str(ext, "mecAFComexP"));
        s.comExt.mecAFComexT = StrTomecAFComexT(ok, str(ext, "mecAFComexT"));
        s.comExt.movTempBens = StrToMovTempBens(ok, str(ext, "movTempBens"));
        s.comExt.nDI = str(ext, "nDI");
        s.comExt.nRE = str(ext, "nRE");
        s.comExt.mdic = inteiro(ext, "mdic");
    }
    if (const TXmlNode* obra = filho(ANode, "obra")) {
        NFSe.ConstrucaoCivil.CodigoObra = str(obra, "cObra");
        NFSe.ConstrucaoCivil.inscImobFisc = str(obra, "inscImobFisc");
    }
    if (const TXmlNode* info = filho(ANode, "infoCompl")) {
        s.infoCompl.idDocTec = str(info, "idDocTec");
        s.infoCompl.docRef = str(info, "docRef");
        s.infoCompl.xInfComp = str(info, "xInfComp");
        NFSe.InformacoesComplementares = s.infoCompl.xInfComp;
    }
}

void TNFSeR_PadraoNacional::LerValores(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TValores& v = NFSe.Servico.Valores;
    const TXmlNode* prestado = filho(ANode, "vServPrest");
    v.ValorRecebido = de2(prestado, "vReceb");
    v.ValorServicos = de2(prestado, "vServ");
    const TXmlNode* desconto = filho(ANode, "vDescCondIncond");
    v.DescontoIncondicionado = de2(desconto, "vDescIncond");
    v.DescontoCondicionado = de2(desconto, "vDescCond");
    // The percentage and the amount are stored side by side without deriving one from the other;
    // LerInfNFSe may later fill a zero amount from the computed one.
    if (const TXmlNode* dr = filho(ANode, "vDedRed")) {
        v.AliquotaDeducoes = de2(dr, "pDR");
        v.ValorDeducoes = de2(dr, "vDR");
        if (const TXmlNode* docs = filho(dr, "documentos")) {
            bool ok = false;
            // Each docDedRed found adds an entry to the list and none is replaced, so this relies
            // on LerXml having cleared NFSe before the reading.
            for (const TXmlNode* d : docs->Childrens()->FindAllAnyNs(QStringLiteral("docDedRed"))) {
                TDocDeducaoCollectionItem* item = v.DocDeducao.New();
                item->chNFSe = str(d, "chNFSe");
                item->chNFe = str(d, "chNFe");
                item->nDocFisc = str(d, "nDocFisc");
                item->nDoc = str(d, "nDoc");
                item->tpDedRed = StrTotpDedRed(ok, str(d, "tpDedRed"));
                item->xDescOutDed = str(d, "xDescOutDed");
                item->dtEmiDoc = data(d, "dtEmiDoc", TTipoCampo::tcDat);
                item->vDedutivelRedutivel = de2(d, "vDedutivelRedutivel");
                item->vDeducaoReducao = de2(d, "vDeducaoReducao");
            }
        }
    }
    const TXmlNode* trib = filho(ANode, "trib");
    LerTribMun(filho(trib, "tribMun"));
    // 1.00 documents name the federal group tribNac in one schema text and
    // tribFed in practice; 1.01 names it tribFed.
    const TXmlNode* federal = filho(trib, "tribFed");
    LerTribFed(federal ? federal : filho(trib, "tribNac"));
    LerTotTrib(filho(trib, "totTrib"));
    // Has to stay last: the withholding state comes from LerTribMun and the federal amounts from
    // LerTribFed. For a DPS on its own this is the final calculation; for an NFS-e it is repeated
    // once the computed values are in.
    CalcularValores();
}

void TNFSeR_PadraoNacional::LerTribMun(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TtribMun& t = NFSe.Servico.Valores.tribMun;
    TDadosServico& s = NFSe.Servico;
    bool ok = false;
    const TXmlNode* exigSusp = filho(ANode, "exigSusp");
    // Immunity is recognised by the mere presence of its element, even an empty one, while export
    // requires cPaisResult to hold text.
    const bool imunidade = filho(ANode, "tpImunidade") != nullptr;
    const QString paisResultado = str(ANode, "cPaisResult");
    t.tribISSQN = tribISSQN(str(ANode, "tribISSQN"), imunidade, !paisResultado.isEmpty(), FVersao);
    // 0 stands both for no country and for one the conversion does not recognise.
    t.cPaisResult = paisResultado.isEmpty() ? 0 : qMax(0, SiglaISO2ToCodIBGEPais(paisResultado));
    if (const TXmlNode* bm = filho(ANode, "BM")) {
        t.tpBM = StrTotpBM(ok, str(bm, "tpBM"));
        t.nBM = str(bm, "nBM");
        t.vRedBCBM = de2(bm, "vRedBCBM");
        t.pRedBCBM = de2(bm, "pRedBCBM");
    }
    if (exigSusp) {
        t.tpSusp = StrTotpSusp(ok, str(exigSusp, "tpSusp"));
        t.nProcesso = str(exigSusp, "nProcesso");
        s.NumeroProcesso = t.nProcesso;
    }
    t.tpImunidade = StrTotpImunidade(ok, str(ANode, "tpImunidade"));
    t.pAliq = de2(ANode, "pAliq");
    // This is the declared rate; in an NFS-e, LerInfNFSe puts pAliqAplic in its place when that is
    // not zero.
    s.Valores.Aliquota = t.pAliq;
    const QString retencao = str(ANode, "tpRetISSQN");
    // The ok of this conversion is read twice further down, to tell a recognised code from an
    // unknown one. Another conversion using the same variable in between would change both
    // decisions.
    t.tpRetISSQN = StrTotpRetISSQN(ok, retencao);

    switch (t.tribISSQN) {
    case TtribISSQN::tiOperacaoTributavel:
        s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
        // A suspension is taken into account for a taxable operation alone; the other three cases
        // ignore it, although tpSusp and the process number are stored. Any suspension type other
        // than tsProcessoAdm is recorded as judicial.
        if (exigSusp)
            s.ExigibilidadeISS = t.tpSusp == TtpSusp::tsProcessoAdm
                                     ? TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo
                                     : TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial;
        break;
    case TtribISSQN::tiExportacao:
        s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExportacao;
        break;
    case TtribISSQN::tiNaoIncidencia:
        s.ExigibilidadeISS = TnfseExigibilidadeISS::exiNaoIncidencia;
        break;
    case TtribISSQN::tiImunidade:
        s.ExigibilidadeISS = TnfseExigibilidadeISS::exiImunidade;
        break;
    }

    // Withheld by the taker (2) or by the intermediary (3); 1 not withheld.
    TValores& v = s.Valores;
    // Absent, withheld and not withheld are three different states. Empty text gives stNenhum; "2"
    // gives stRetencao with rtTomador; "3" gives stRetencao with rtIntermediario; "1", or a code
    // the converter does not know, gives stNormal.
    if (retencao.isEmpty()) {
        v.IssRetido = TnfseSituacaoTributaria::stNenhum;
        s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
    } else if (ok && t.tpRetISSQN != TtpRetISSQN::trNaoRetido) {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        s.ResponsavelRetencao = t.tpRetISSQN == TtpRetISSQN::trRetidoPeloIntermediario
                                    ? TnfseResponsavelRetencao::rtIntermediario
                                    : TnfseResponsavelRetencao::rtTomador;
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
        s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
    }
    // This flag has two states where the service has three: with no tpRetISSQN the service holds
    // stNenhum but the intermediary holds stNormal.
    NFSe.Intermediario.IssRetido = t.tpRetISSQN == TtpRetISSQN::trRetidoPeloIntermediario && ok
                                       ? TnfseSituacaoTributaria::stRetencao
                                       : TnfseSituacaoTributaria::stNormal;
}

void TNFSeR_PadraoNacional::LerTribFed(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TtribFed& t = NFSe.Servico.Valores.tribFed;
    TValores& v = NFSe.Servico.Valores;
    bool ok = false;
    const TXmlNode* pc = filho(ANode, "piscofins");
    t.CST = StrToCST(ok, str(pc, "CST"));
    t.vBCPisCofins = de2(pc, "vBCPisCofins");
    t.pAliqPis = de2(pc, "pAliqPis");
    t.pAliqCofins = de2(pc, "pAliqCofins");
    t.vPis = de2(pc, "vPis");
    t.vCofins = de2(pc, "vCofins");
    const TRetencaoFederal retido = retencaoFederal(str(pc, "tpRetPisCofins"));
    // The field speaks of PIS and COFINS together, so one of them is enough for trpcRetido. Code
    // 8, CSLL alone, gives trpcNaoRetido here.
    t.tpRetPisCofins = retido.pis || retido.cofins ? TtpRetPisCofins::trpcRetido : TtpRetPisCofins::trpcNaoRetido;
    t.vRetCP = de2(ANode, "vRetCP");
    t.vRetIRRF = de2(ANode, "vRetIRRF");
    t.vRetCSLL = de2(ANode, "vRetCSLL");

    // The service's values carry what was withheld, as the municipal layouts
    // give it: the PIS and COFINS only when withheld.
    v.AliquotaPis = t.pAliqPis;
    v.AliquotaCofins = t.pAliqCofins;
    // With code 5, vPis 6.50 and vCofins 30.00, ValorPis is 6.50 and ValorCofins 0, while tribFed
    // keeps both amounts as declared. Copying them without the test would count tax that was not
    // withheld as a withholding.
    v.ValorPis = retido.pis ? t.vPis : 0;
    v.ValorCofins = retido.cofins ? t.vCofins : 0;
    v.RetidoPis = simNao(retido.pis);
    v.RetidoCofins = simNao(retido.cofins);
    v.ValorCsll = t.vRetCSLL;
    // Either sign is enough: a code that includes CSLL, or an amount above zero under a code that
    // does not, such as code 1 with vRetCSLL 10.00.
    v.RetidoCsll = simNao(retido.csll || t.vRetCSLL > 0);
    v.ValorInss = t.vRetCP;
    // INSS and income tax have no code of their own in this group, so an amount above zero is what
    // marks them as withheld.
    v.RetidoInss = simNao(t.vRetCP > 0);
    v.ValorIr = t.vRetIRRF;
    v.RetidoIr = simNao(t.vRetIRRF > 0);
}

void TNFSeR_PadraoNacional::LerTotTrib(const TXmlNode* ANode) {
    if (!ANode)
        return;
    TtotTrib& t = NFSe.Servico.Valores.totTrib;
    bool ok = false;
    // Amounts, percentages, the indicator and the Simples percentage are read independently of one
    // another; whichever the document carries is stored.
    if (const TXmlNode* valor = filho(ANode, "vTotTrib")) {
        t.vTotTribFed = de2(valor, "vTotTribFed");
        t.vTotTribEst = de2(valor, "vTotTribEst");
        t.vTotTribMun = de2(valor, "vTotTribMun");
    }
    if (const TXmlNode* percentual = filho(ANode, "pTotTrib")) {
        t.pTotTribFed = de2(percentual, "pTotTribFed");
        t.pTotTribEst = de2(percentual, "pTotTribEst");
        t.pTotTribMun = de2(percentual, "pTotTribMun");
    }
    const QString indicador = str(ANode, "indTotTrib");
    if (!indicador.isEmpty())
        t.indTotTrib = StrToindTotTrib(ok, indicador);
    t.pTotTribSN = de2(ANode, "pTotTribSN");
    // The total is the sum of the three amounts, for example 10.00 + 0 + 5.00 = 15.00. Percentages
    // are not turned into amounts, so a document that gives only those adds nothing to it.
    NFSe.Servico.Valores.ValorTotalTributos = t.vTotTribFed + t.vTotTribEst + t.vTotTribMun;
}

// The IBS and CBS the system computed (1.01): their rates and amounts in the
// service's list of taxes; the rest of the group stays in the XML.
void TNFSeR_PadraoNacional::LerIBSCBS(const TXmlNode* ANode) {
    if (!ANode)
        return;
    const TXmlNode* valores = filho(ANode, "valores");
    const TXmlNode* total = filho(ANode, "totCIBS");
    const TXmlNode* ibs = filho(total, "gIBS");
    // Each row pairs the place of a rate, under valores, with the place of its amount, under
    // totCIBS, because the layout keeps them in separate branches. The order of the rows is the
    // order of the entries in the list.
    const struct {
        const char* descricao;
        const TXmlNode* aliquota;
        const char* campoAliquota;
        const TXmlNode* valor;
        const char* campoValor;
    } tributos[] = {
        {"IBS UF", filho(valores, "uf"), "pAliqEfetUF", filho(ibs, "gIBSUFTot"), "vIBSUF"},
        {"IBS Municipal", filho(valores, "mun"), "pAliqEfetMun", filho(ibs, "gIBSMunTot"), "vIBSMun"},
        {"CBS", filho(valores, "fed"), "pAliqEfetCBS", filho(total, "gCBS"), "vCBS"},
    };
    for (const auto& t : tributos) {
        // A tax with neither group gets no entry; one of the two is enough to create it. Entries
        // are appended, which again relies on the clearing done in LerXml.
        if (!t.aliquota && !t.valor)
            continue;
        TImpostoCollectionItem* item = NFSe.Servico.Imposto.New();
        item->Descricao = QString::fromLatin1(t.descricao);
        item->Aliquota = de2(t.aliquota, t.campoAliquota);
        item->Valor = de2(t.valor, t.campoValor);
    }
}

} // namespace nfse
