/*
 * Turns the XML of an NFS-e or of an RPS into the fields of the TNFSe that the reader holds by
 * reference. The base class parses the text, tells the two kinds apart and offers the shared
 * normalising, item list, link and total steps; the ABRASF 2.x reader then walks the tree element
 * by element. Many fields are filled only while still empty or zero, so the order of the calls
 * decides which element wins: the note's own data come before those of the declaration inside it.
 * The provider turns codes into enum values, and its general configuration is both read and, for
 * DetalharServico, written.
 */
#include "nfse/leitor_nfse.h"

#include "nfse/campos_xml.h"
#include "nfse/json.h"
#include "nfse/nfse_conversao.h"
#include "platform/municipios.h"
#include "platform/strings.h"
#include "platform/textoxml.h"
#include "platform/win1252.h"

#include <iterator>

namespace nfse {

namespace {

using campos::data;
using campos::de2;
using campos::de4;
using campos::filho;
using campos::inteiro;
using campos::str;

// Undoes one level of escaping still present in a parsed value: "A &amp; B" becomes "A & B". The
// replaced text is not scanned again, so "&amp;amp;" ends as "&amp;".
QString semAmp(QString s) {
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}
// "Name/UF" of the IBGE list; "/" alone when the code is unknown.
platform::TMunicipioIBGE municipio(const QString& codigo) {
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // A code that is not a number, the empty one included, is looked up as 0.
    return platform::MunicipioIBGE(ok ? n : 0);
}
// The address elements shared by taker and provider; the country code only
// where the provider's layout has it.
void lerEndereco(const TXmlNode* end, TEndereco& e, bool comPais) {
    // These fields are assigned, not merged, so a second address element read into the same e
    // replaces what the first one gave.
    e.Endereco = str(end, "Endereco");
    if (e.Endereco.isEmpty())
        e.Endereco = str(end, "Logradouro");
    e.Numero = str(end, "Numero");
    e.Complemento = str(end, "Complemento");
    e.Bairro = str(end, "Bairro");
    e.CodigoMunicipio = str(end, "CodigoMunicipio");
    e.UF = str(end, "Uf");
    // Without comPais the country code keeps its value; for the taker it comes from
    // EnderecoExterior instead.
    if (comPais)
        e.CodigoPais = inteiro(end, "CodigoPais");
    e.CEP = str(end, "Cep");
    const platform::TMunicipioIBGE m = municipio(e.CodigoMunicipio);
    e.xMunicipio = m.Nome;
    // The state written in the XML wins over the one of the municipality table, while the
    // municipality name comes from the table alone.
    if (e.UF.isEmpty())
        e.UF = m.UF;
}
QString nomeUF(const QString& codigo) {
    const platform::TMunicipioIBGE m = municipio(codigo);
    return m.Nome + QLatin1Char('/') + m.UF;
}

} // namespace

// ---- base ------------------------------------------------------------------------------

TNFSeRClass::TNFSeRClass(std::shared_ptr<INFSeXProvider> AProvider, TNFSe& ANFSe)
    : NFSe(ANFSe), FProvider(std::move(AProvider)) {}

// The base knows no layout, so a concrete reader has to bring its own LerXml; the message begins
// with the class name to show which one did not.
bool TNFSeRClass::LerXml() {
    throw ENFSeXException(NomeClasse() + QStringLiteral(".LerXml, não implementado"));
}

// The ampersands are escaped after ParseText, so that those it leaves or produces do not break the
// next parse. Each "&" is replaced, also one that opens an entity: a remaining "&lt;" would become
// "&amp;lt;".
QString TNFSeRClass::NormatizarXml(const QString& AXml) {
    QString r = platform::ParseText(platform::toWin1252(AXml), true, false);
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    return r;
}

const TXmlNode* TNFSeRClass::NormatizarEParsear() {
    // An element parsed by the caller is used as it stands and stays the caller's. Arquivo is
    // still stripped of its preamble, since the kind of document is judged from the text and not
    // from the tree.
    if (Elemento) {
        Arquivo = SemPreambulo(Arquivo);
        return Elemento;
    }
    if (!FDocument)
        FDocument = std::make_unique<TXmlDocument>();
    // Arquivo is passed by reference and comes back as the text that was really parsed. The
    // returned root belongs to FDocument and dies with it; LerXml checks it for null.
    Parsear(*FDocument, Arquivo);
    return FDocument->Root();
}

// Tries the text as it is and falls back to the normalised form only when that is not well-formed.
// ATexto is in and out: it receives whichever form loaded, and keeps its old content when the
// second attempt throws too, an exception that goes on to the caller.
void TNFSeRClass::Parsear(TXmlDocument& ADocumento, QString& ATexto) {
    const QString texto = SemPreambulo(ATexto);
    ADocumento.Clear();
    try {
        ADocumento.LoadFromXml(texto);
        ATexto = texto;
        return;
    } catch (const EXmlException&) {
        // Not well-formed as it stands: try the decoded form below.
    }
    const QString normalizado = NormatizarXml(texto);
    // Drops whatever the failed attempt left in the document before loading again.
    ADocumento.Clear();
    ADocumento.LoadFromXml(normalizado);
    ATexto = normalizado;
}

namespace {

// Whether the text holds "/infnfse>" with its ASCII letters in any case. No
// other character is taken for one of those letters: lowering the text would
// make "/infnfse>" appear exactly there, but for U+0130, which lowers to "i"
// and a combining dot that cannot go on to the "n" that follows the "i".
bool temFechamentoInfNfse(QStringView texto) {
    static constexpr char16_t fechamento[] = u"/infnfse>";
    // The array counts its closing zero, hence the minus one: 10 - 1 = 9 characters to match.
    constexpr qsizetype tamanho = std::size(fechamento) - 1;
    const QChar* c = texto.constData();
    // The last position where a whole tag still fits, which keeps c[i + k] inside the text. A text
    // of 5 characters gives -4, so the loop is not entered at all.
    const qsizetype fim = texto.size() - tamanho;
    for (qsizetype i = texto.indexOf(QLatin1Char('/')); i >= 0 && i <= fim;
         i = texto.indexOf(QLatin1Char('/'), i + 1)) {
        // The slash at k = 0 was already matched by indexOf. "/InfNfse>" runs through to k = 9,
        // while "/ns2:InfNfse>" stops at k = 1 with "n" against "i", which is why the caller also
        // tries the text without prefixes.
        qsizetype k = 1;
        while (k < tamanho) {
            char16_t u = c[i + k].unicode();
            if (u >= 'A' && u <= 'Z')
                u = static_cast<char16_t>(u + ('a' - 'A'));
            if (u != fechamento[k])
                break;
            ++k;
        }
        if (k == tamanho)
            return true;
    }
    return false;
}

} // namespace

// The first attempt gets the bytes undecoded; only the fallback reads them as Windows-1252. Unlike
// the text overload, this one does not hand the normalised form back to the caller.
void TNFSeRClass::Parsear(TXmlDocument& ADocumento, const QByteArray& ABytes) {
    const QByteArray bytes = SemPreambulo(ABytes);
    ADocumento.Clear();
    try {
        ADocumento.LoadFromBytes(bytes);
        return;
    } catch (const EXmlException&) {
        // Not well-formed as it stands: the decoded form, as of a text.
    }
    const QString normalizado = NormatizarXml(platform::fromWin1252(bytes));
    ADocumento.Clear();
    ADocumento.LoadFromXml(normalizado);
}

bool TNFSeRClass::TipodeXMLLeitura(const QString& aArquivo) const {
    // The closing tag once the prefixes the reader knows are removed. Their
    // removal takes "<" or "</" and the prefix's letters, which end in ":",
    // so a closing tag the text spells already stays: it is looked for
    // first, without the copy the removal makes.
    return temFechamentoInfNfse(aArquivo) || temFechamentoInfNfse(RemoverPrefixosDesnecessarios(aArquivo));
}

// Brings a service code to the form "NN.NN". "14.01" gives 1401 and again "14.01"; "7" is below
// 100, becomes 701, is padded to "0701" and gives "07.01". Of longer codes the first four digits
// count: "140105" gives "14.01". A text without digits, or with too many for an int, counts as 0
// and gives "00.01".
QString TNFSeRClass::NormatizarItemListaServico(const QString& Codigo) {
    bool ok = false;
    int valor = platform::OnlyNumber(Codigo).toInt(&ok);
    if (!ok)
        valor = 0;
    if (valor < 100)
        valor = valor * 100 + 1;
    const QString texto = QStringLiteral("%1").arg(valor, 4, 10, QLatin1Char('0'));
    return texto.left(2) + QLatin1Char('.') + texto.mid(2, 2);
}

QString TNFSeRClass::ItemListaServicoDescricao(const QString& Codigo) const {
    const QString digitos = platform::OnlyNumber(Codigo);
    // A missing provider is accepted here and means the built-in table. Both lookups get bare
    // digits, "1401" for "14.01".
    if (FProvider && FProvider->ConfigGeral()->TabServicosExt)
        return ObterDescricaoServico(digitos);
    return CodItemServToDesc(digitos);
}

// A rate below 1 is taken for a fraction and turned into a percentage: 0.05 gives 5, while 5 stays
// 5. Exactly 1 counts as a percentage already, and 0 stays 0.
double TNFSeRClass::NormatizarAliquota(double Aliquota) {
    return Aliquota >= 1 ? Aliquota : Aliquota * 100;
}

// Decides whether the service description holds a list of items and passes it to the matching
// reader. The result is also left in the provider's shared configuration, so the flag is reset
// first: otherwise the answer for an earlier note would remain.
void TNFSeRClass::VerificarSeConteudoEhLista(const QString& aDiscriminacao) {
    FProvider->ConfigGeral()->DetalharServico = false;
    if (!(aDiscriminacao.contains(QLatin1Char('[')) && aDiscriminacao.contains(QLatin1Char(']')) &&
          aDiscriminacao.contains(QLatin1Char('{')) && aDiscriminacao.contains(QLatin1Char('}'))))
        return;
    // Set as soon as the four brackets are found, before any item is read; it tells that the text
    // looks like a list, not that items came out of it.
    FProvider->ConfigGeral()->DetalharServico = true;
    // A quote followed directly by a colon marks JSON, as in [{"Descricao":"X"}]; a text such as
    // {[Descricao=X]} goes to the tabulated reader.
    if (aDiscriminacao.contains(QLatin1String("\":")))
        LerListaJson(aDiscriminacao);
    else
        LerListaTabulada(aDiscriminacao);
}

void TNFSeRClass::LerListaJson(const QString& aDiscriminacao) {
    std::unique_ptr<TJSONObject> json;
    try {
        // TJSONObject::Parse accepts an object only, so the list is wrapped as the member "a" of
        // one and fetched by that name below.
        json = TJSONObject::Parse(QStringLiteral("{\"a\": ") + aDiscriminacao + QLatin1Char('}'));
    } catch (const platform::Exception&) {
        return; // a description that only looks like a list: no items
    }
    // The array wrapper belongs to json and the element wrappers to the array, so json has to live
    // until the loop has ended.
    TJSONArray* lista = nullptr;
    try {
        lista = json->GetAsJSONArray(QStringLiteral("a"));
    } catch (const platform::Exception&) {
        return;
    }
    for (int i = 0; i < lista->Count(); ++i) {
        TJSONObject* o = nullptr;
        try {
            o = lista->ItemAsJSONObject(i);
        } catch (const platform::Exception&) {
            // One element that cannot be read as an object is passed over; the ones after it are
            // still read.
            continue;
        }
        if (!o)
            continue;
        // The item is created only once its object is at hand, so skipped elements leave no blank
        // item in the list.
        TItemServicoCollectionItem* item = NFSe.Servico.ItemServico.New();
        item->Descricao = o->GetAsString(QStringLiteral("Descricao"));
        item->ValorUnitario = o->GetAsCurrency(QStringLiteral("ValorUnitario")).toDouble();
        item->Quantidade = o->GetAsCurrency(QStringLiteral("Quantidade")).toDouble();
        item->ValorTotal = o->GetAsCurrency(QStringLiteral("ValorTotal")).toDouble();
    }
}

// Reads records of the form [Name=value] with a cursor that moves only forward, so each record
// must give its fields in the order in which they are asked for below.
void TNFSeRClass::LerListaTabulada(const QString& aDiscriminacao) {
    qsizetype posicao = 0; // -1: the text ran out
    // Returns the text between the name, plus one separator character, and the next "]". In
    // "{[Descricao=Corte]" the name is at 2, the value starts at 2 + 9 + 1 = 12 and the bracket is
    // at 17, giving "Corte" and leaving the cursor at 17. A name that is not found yields an empty
    // text and leaves the cursor where it was, so the following fields can still be found.
    const auto extrair = [&](const QString& campo) -> QString {
        if (posicao < 0)
            return {};
        const qsizetype p = aDiscriminacao.indexOf(campo, posicao);
        if (p < 0)
            return {};
        const qsizetype inicio = p + campo.size() + 1;
        const qsizetype fim = aDiscriminacao.indexOf(QLatin1Char(']'), inicio);
        if (fim < 0) {
            // A value without its closing bracket means the text is cut off: every later call then
            // returns empty, which also ends the record loop.
            posicao = -1;
            return {};
        }
        posicao = fim;
        return aDiscriminacao.mid(inicio, fim - inicio);
    };
    // An absent field arrives as an empty text and becomes 0.
    const auto numero = [&](const QString& campo) { return StringToFloatDef(extrair(campo), 0); };
    for (;;) {
        const QString descricao = extrair(QStringLiteral("Descricao"));
        // A missing or empty description ends the list. Any other one has moved the cursor
        // forward, so the loop cannot run endlessly.
        if (descricao.isEmpty())
            break;
        TItemServicoCollectionItem* item = NFSe.Servico.ItemServico.New();
        item->Descricao = descricao;
        item->ItemListaServico = extrair(QStringLiteral("ItemServico"));
        item->Quantidade = numero(QStringLiteral("Quantidade"));
        item->ValorUnitario = numero(QStringLiteral("ValorUnitario"));
        item->ValorTotal = numero(QStringLiteral("ValorServico"));
        // Read once and assigned twice, because a second extraction would start behind this field
        // and look for the next one of that name.
        const double base = numero(QStringLiteral("ValorBaseCalculo"));
        item->ValorBCINSS = base;
        item->BaseCalculo = base;
        item->Aliquota = numero(QStringLiteral("Aliquota"));
    }
}

// Settles the link in order of preference: the one already read from the XML, then a web address
// inside OutrasInformacoes, then the one built from the provider's configuration. It must
// therefore run after LerInfNfse.
void TNFSeRClass::LerCampoLink() {
    if (!NFSe.Link.isEmpty())
        return;
    QString link;
    // The lowered copy serves only to find the start whatever the case; the link itself is cut
    // from the original text, as the rest of an address can depend on case.
    const QString outras = NFSe.OutrasInformacoes.toLower();
    qsizetype p = outras.indexOf(QLatin1String("http://"));
    if (p < 0)
        p = outras.indexOf(QLatin1String("https://"));
    if (p >= 0) {
        const qsizetype fim = NFSe.OutrasInformacoes.indexOf(QLatin1Char(' '), p);
        // The address reaches up to the next space, or with a length of -1 to the end of the text.
        link = NFSe.OutrasInformacoes.mid(p, fim < 0 ? -1 : fim - p);
    }
    if (link.isEmpty())
        link = LerLinkURL();
    NFSe.Link = link.trimmed();
}

QString TNFSeRClass::LerLinkURL() const {
    TLinkNFSeParam p;
    // 0 stands for production and 1 for any other environment; the link settings of both are
    // passed along.
    p.Ambiente = FProvider->ConfigGeral()->Ambiente == TTipoAmbiente::taProducao ? 0 : 1;
    p.ProLinkURL = FProvider->ConfigWebServices()->Producao.LinkURL;
    p.HomLinkURL = FProvider->ConfigWebServices()->Homologacao.LinkURL;
    p.xMunicipio = FProvider->ConfigGeral()->xMunicipio;
    return NFSe.LinkNFSe(&p);
}

// ---- ABRASF 2.x ----------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerXml() {
    // The text is required even when Elemento supplies the tree, because TipodeXMLLeitura looks at
    // the text.
    if (Arquivo.isEmpty())
        throw platform::Exception(QStringLiteral("Arquivo xml não carregado."));
    const TXmlNode* raiz = NormatizarEParsear();
    // Judged after parsing, since that step may have replaced Arquivo by its normalised form.
    // Without a closing InfNfse tag the document is read as an RPS.
    tpXML = TipodeXMLLeitura(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    if (!raiz)
        throw platform::Exception(QStringLiteral("Arquivo xml vazio."));
    // Cleared only after the parse and the root check, so a document that fails there leaves the
    // previous content of NFSe untouched.
    NFSe.Clear();
    const bool r = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Frees the whole tree, so nothing may keep a node pointer beyond this call. A tree supplied
    // through Elemento is not affected.
    FDocument.reset();
    return r;
}

platform::TDateTime TNFSeR_ABRASFv2::LerDataHoraCancelamento(const TXmlNode* ANode) {
    return data(ANode, "DataHora", TTipoCampo::tcDatHor);
}
platform::TDateTime TNFSeR_ABRASFv2::LerDataHora(const TXmlNode* ANode) {
    return data(ANode, "DataHora", TTipoCampo::tcDatHor);
}
platform::TDateTime TNFSeR_ABRASFv2::LerDataEmissao(const TXmlNode* ANode) {
    return data(ANode, "DataEmissao", TTipoCampo::tcDatHor);
}
platform::TDateTime TNFSeR_ABRASFv2::LerDataEmissaoRps(const TXmlNode* ANode) {
    return data(ANode, "DataEmissao", TTipoCampo::tcDatHor);
}
platform::TDateTime TNFSeR_ABRASFv2::LerCompetencia(const TXmlNode* ANode) {
    // The competence is read as a date alone, while the other date readers here ask for date and
    // time.
    return data(ANode, "Competencia", TTipoCampo::tcDat);
}

// The root may be the Nfse element itself or an element around it. Cancellation and substitution
// are looked up beside Nfse, hence on ANode. Cancellation follows LerInfNfse because it consults
// the RPS status read there, and the link comes last because it depends on fields filled before.
bool TNFSeR_ABRASFv2::LerXmlNfse(const TXmlNode* ANode) {
    const TXmlNode* nfse = filho(ANode, "Nfse");
    LerInfNfse(nfse ? nfse : ANode);
    LerNfseCancelamento(ANode);
    LerNfseSubstituicao(ANode);
    LerCampoLink();
    return true;
}

bool TNFSeR_ABRASFv2::LerXmlRps(const TXmlNode* ANode) {
    // LerValores and LerServico take the ISS retention from the XML only while it is stNenhum, so
    // it has to start from that value.
    NFSe.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
    LerInfDeclaracaoPrestacaoServico(ANode);
    return true;
}

void TNFSeR_ABRASFv2::LerInfNfse(const TXmlNode* ANode) {
    const TXmlNode* inf = filho(ANode, "InfNfse");
    if (!inf)
        return;
    bool ok = false;
    // The name of the identifying attribute is a setting of the provider, not fixed by the layout.
    NFSe.InfID.ID = ObterConteudoTag(inf->Attributes()->Items(FProvider->ConfigGeral()->Identificador));
    NFSe.Numero = str(inf, "Numero");
    NFSe.CodigoVerificacao = str(inf, "CodigoVerificacao");
    NFSe.DataEmissao = LerDataEmissao(inf);
    NFSe.NfseSubstituida = str(inf, "NfseSubstituida");
    NFSe.OutrasInformacoes = str(inf, "OutrasInformacoes");
    NFSe.InformacoesComplementares = str(inf, "InformacoesComplementares");
    NFSe.Link = str(inf, "UrlNfse");
    NFSe.Competencia = LerCompetencia(inf);
    NFSe.Servico.Valores.IssRetido = FProvider->StrToSituacaoTributaria(ok, str(inf, "IssRetido"));
    if (NFSe.Link.isEmpty())
        NFSe.Link = str(inf, "LinkNota");
    NFSe.Link = semAmp(NFSe.Link);
    // Must come before LerServico and the declaration: LerValores keeps the amounts found here and
    // fills only those still at zero.
    LerValoresNfse(inf);
    NFSe.DescricaoCodigoTributacaoMunicipio =
        ObterConteudoTag(inf->Childrens()->FindAnyNs(QStringLiteral("DescricaoCodigoTributacaoMunicípio")),
                         TTipoCampo::tcStr)
            .toString();
    NFSe.ValorCredito = de2(inf, "ValorCredito");
    LerIdentificacaoRps(inf);
    LerServico(inf);
    LerTomadorServico(inf);
    LerPrestadorServico(inf);
    // An address directly under InfNfse replaces the one LerPrestadorServico has just read;
    // without such an element that one stays.
    LerEnderecoPrestadorServico(inf, QStringLiteral("EnderecoPrestadorServico"));
    if (const TXmlNode* orgao = filho(inf, "OrgaoGerador")) {
        NFSe.OrgaoGerador.CodigoMunicipio = str(orgao, "CodigoMunicipio");
        NFSe.OrgaoGerador.Uf = str(orgao, "Uf");
    }
    // The declaration may come in its own element or straight in Rps. It is read after the note's
    // own elements, so the fields filled only when empty keep the note's data.
    const TXmlNode* declaracao = filho(inf, "DeclaracaoPrestacaoServico");
    if (!declaracao)
        declaracao = filho(inf, "Rps");
    if (declaracao)
        LerInfDeclaracaoPrestacaoServico(declaracao);
    NFSe.ChaveAcesso = str(inf, "ChaveAcesso");
    // Last resort, once neither the note nor its declaration has given an RPS number.
    if (NFSe.IdentificacaoRps.Numero.isEmpty())
        NFSe.IdentificacaoRps.Numero = str(inf, "NumeroRps");
}

void TNFSeR_ABRASFv2::LerValoresNfse(const TXmlNode* ANode) {
    const TXmlNode* v = filho(ANode, "ValoresNfse");
    if (!v)
        return;
    TValoresNfse& vn = NFSe.ValoresNfse;
    TValores& s = NFSe.Servico.Valores;
    vn.BaseCalculo = de2(v, "BaseCalculo");
    vn.Aliquota = NormatizarAliquota(de4(v, "Aliquota"));
    vn.ValorIss = de2(v, "ValorIss");
    vn.ValorLiquidoNfse = de2(v, "ValorLiquidoNfse");
    s.AliquotaIr = de2(v, "AliquotaIr");
    s.AliquotaInss = de2(v, "AliquotaInss");
    s.AliquotaPis = de2(v, "AliquotaPis");
    s.AliquotaCofins = de2(v, "AliquotaCofins");
    s.AliquotaCsll = de2(v, "AliquotaCsll");
    s.AliquotaCpp = de2(v, "AliquotaCpp");
    s.ValorIr = de2(v, "ValorIr");
    s.ValorInss = de2(v, "ValorInss");
    s.ValorPis = de2(v, "ValorPis");
    s.ValorCofins = de2(v, "ValorCofins");
    s.ValorCsll = de2(v, "ValorCsll");
    s.ValorCpp = de2(v, "ValorCpp");
    // The note's totals are repeated in the service values, which is where LerValores and
    // CalcularValores work.
    s.BaseCalculo = vn.BaseCalculo;
    s.Aliquota = vn.Aliquota;
    s.ValorIss = vn.ValorIss;
    s.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    // Provisional: the net amount stands in for the service amount until LerValores finds a real
    // one. With 950 net and no ValorServicos in Valores, both stay 950; with 1000 there, it
    // becomes 1000.
    s.ValorServicos = vn.ValorLiquidoNfse;
}

// Completes the service values from the Valores element without overriding what ValoresNfse gave.
// Service amount, deductions, discounts, other retentions and the tax flags are assigned
// regardless, as ValoresNfse does not carry them or gives only a substitute.
void TNFSeR_ABRASFv2::LerValores(const TXmlNode* ANode) {
    const TXmlNode* v = filho(ANode, "Valores");
    if (!v)
        return;
    TValores& s = NFSe.Servico.Valores;
    bool ok = false;
    // Reads the element only while the field is exactly zero: a ValorPis of 6.50 from ValoresNfse
    // stays, whatever Valores says.
    const auto seZero = [&](double& campo, const char* nome) {
        if (campo == 0)
            campo = de2(v, nome);
    };
    s.ValorServicos = de2(v, "ValorServicos");
    if (s.ValorServicos == 0)
        s.ValorServicos = s.ValorLiquidoNfse;
    s.ValorDeducoes = de2(v, "ValorDeducoes");
    // Pis, Cofins, Inss, Ir, Csll: rate and value while zero, the flag always.
    seZero(s.AliquotaPis, "AliquotaPis");
    s.RetidoPis = FProvider->StrToSimNao(ok, str(v, "RetidoPis"));
    seZero(s.ValorPis, "ValorPis");
    seZero(s.AliquotaCofins, "AliquotaCofins");
    s.RetidoCofins = FProvider->StrToSimNao(ok, str(v, "RetidoCofins"));
    seZero(s.ValorCofins, "ValorCofins");
    seZero(s.AliquotaInss, "AliquotaInss");
    s.RetidoInss = FProvider->StrToSimNao(ok, str(v, "RetidoInss"));
    seZero(s.ValorInss, "ValorInss");
    seZero(s.AliquotaIr, "AliquotaIr");
    s.RetidoIr = FProvider->StrToSimNao(ok, str(v, "RetidoIr"));
    seZero(s.ValorIr, "ValorIr");
    seZero(s.AliquotaCsll, "AliquotaCsll");
    s.RetidoCsll = FProvider->StrToSimNao(ok, str(v, "RetidoCsll"));
    seZero(s.ValorCsll, "ValorCsll");
    seZero(s.ValorIss, "ValorIss");
    seZero(s.AliquotaCpp, "AliquotaCpp");
    s.RetidoCpp = FProvider->StrToSimNao(ok, str(v, "RetidoCpp"));
    seZero(s.ValorCpp, "ValorCpp");
    s.OutrasRetencoes = de2(v, "OutrasRetencoes");
    s.ValorTotalTributos = de2(v, "ValorTotTributos");
    // The test is on the note's totals, not on the service values. When the note had none, the
    // amount found here is stored in both places, so the two agree.
    if (NFSe.ValoresNfse.BaseCalculo == 0) {
        s.BaseCalculo = de2(v, "BaseCalculo");
        NFSe.ValoresNfse.BaseCalculo = s.BaseCalculo;
    }
    if (NFSe.ValoresNfse.ValorIss == 0) {
        s.ValorIss = de2(v, "ValorIss");
        NFSe.ValoresNfse.ValorIss = s.ValorIss;
    }
    if (s.Aliquota == 0)
        s.Aliquota = de4(v, "Aliquota");
    // Covers a rate just read as a fraction, 0.02 giving 2; a rate that is already 2 is left
    // alone.
    s.Aliquota = NormatizarAliquota(s.Aliquota);
    if (NFSe.ValoresNfse.ValorLiquidoNfse == 0) {
        s.ValorLiquidoNfse = de2(v, "ValorLiquidoNfse");
        NFSe.ValoresNfse.ValorLiquidoNfse = s.ValorLiquidoNfse;
    }
    s.DescontoCondicionado = de2(v, "DescontoCondicionado");
    s.DescontoIncondicionado = de2(v, "DescontoIncondicionado");
    if (s.IssRetido == TnfseSituacaoTributaria::stNenhum)
        s.IssRetido = FProvider->StrToSituacaoTributaria(ok, str(v, "IssRetido"));
}

// Works out the net amount as the service amount less nine items. With 1000 in services, 6.50 PIS,
// 30 COFINS and 50 of retained ISS, the result is 913.50. ISS counts only when it is retained, and
// ValorDeducoes and ValorCpp are not subtracted. The result replaces the net amount read from the
// XML in the service values, while ValoresNfse keeps its own.
void TNFSeRClass::CalcularValores() {
    TValores& s = NFSe.Servico.Valores;
    s.ValorIssRetido = s.IssRetido == TnfseSituacaoTributaria::stRetencao ? s.ValorIss : 0;
    // Summed in long double, so that rounding to double happens once at the end.
    long double liquido = s.ValorServicos;
    for (const double parcela : {s.ValorPis, s.ValorCofins, s.ValorInss, s.ValorIr, s.ValorCsll, s.OutrasRetencoes,
                                 s.ValorIssRetido, s.DescontoIncondicionado, s.DescontoCondicionado})
        liquido -= parcela;
    s.ValorLiquidoNfse = static_cast<double>(liquido);
}

void TNFSeR_ABRASFv2::LerServico(const TXmlNode* ANode) {
    const TXmlNode* servico = filho(ANode, "Servico");
    if (!servico)
        return;
    // Some documents wrap the data once more; from here on the inner element is the one read.
    if (const TXmlNode* dados = filho(servico, "tcDadosServico"))
        servico = dados;
    TDadosServico& s = NFSe.Servico;
    bool ok = false;
    LerValores(servico);
    QString item = str(servico, "ItemListaServico");
    // Without a list item the digits of the municipal code serve instead: "14.01-05" becomes
    // "140105", which is normalised to "14.01".
    if (item.isEmpty())
        item = platform::OnlyNumber(str(servico, "CodigoTributacaoMunicipio"));
    const QString responsavel = str(servico, "ResponsavelRetencao");
    s.ResponsavelRetencao = responsavel.isEmpty() ? TnfseResponsavelRetencao::rtNenhum
                                                  : FProvider->StrToResponsavelRetencao(ok, responsavel);
    s.ItemListaServico = NormatizarItemListaServico(item);
    s.xItemListaServico = ItemListaServicoDescricao(s.ItemListaServico);
    s.CodigoCnae = str(servico, "CodigoCnae");
    s.CodigoTributacaoMunicipio = str(servico, "CodigoTributacaoMunicipio");
    s.CodigoNBS = str(servico, "CodigoNbs");
    s.Discriminacao = str(servico, "Discriminacao");
    // May append items to ItemServico, behind any that LerListaServicos has already added.
    VerificarSeConteudoEhLista(s.Discriminacao);
    s.CodigoMunicipio = str(servico, "CodigoMunicipio");
    if (s.CodigoMunicipio.isEmpty())
        s.CodigoMunicipio = str(servico, "MunicipioPrestacaoServico");
    s.MunicipioPrestacaoServico = nomeUF(s.CodigoMunicipio);
    s.CodigoPais = inteiro(servico, "CodigoPais");
    s.ExigibilidadeISS = FProvider->StrToExigibilidadeISS(ok, str(servico, "ExigibilidadeISS"));
    s.IdentifNaoExigibilidade = str(servico, "IdentifNaoExigibilidade");
    s.MunicipioIncidencia = inteiro(servico, "MunicipioIncidencia");
    s.xMunicipioIncidencia = nomeUF(QString::number(s.MunicipioIncidencia));
    s.NumeroProcesso = str(servico, "NumeroProcesso");
    // The retention can stand beside Valores rather than inside it; it is taken from here only if
    // LerValores found none.
    if (s.Valores.IssRetido == TnfseSituacaoTributaria::stNenhum)
        s.Valores.IssRetido = FProvider->StrToSituacaoTributaria(ok, str(servico, "IssRetido"));
    // Last, because the net amount depends on the ISS value and on the retention settled just
    // above.
    CalcularValores();
}

void TNFSeR_ABRASFv2::LerListaServicos(const TXmlNode* ANode) {
    if (const TXmlNode* lista = filho(ANode, "ListaServicos"))
        LerServicos(lista);
}

// Adds one item per Servico element. The fields of the service as a whole exist once, so each
// element overwrites them and the last one decides.
void TNFSeR_ABRASFv2::LerServicos(const TXmlNode* ANode) {
    TDadosServico& s = NFSe.Servico;
    bool ok = false;
    for (const TXmlNode* servico : ANode->Childrens()->FindAllAnyNs(QStringLiteral("Servico"))) {
        // The item appended for this element is the one filled.
        TItemServicoCollectionItem* item = s.ItemServico.New();
        // The elements are read without a quantity, so 1 is assumed and the item's total equals
        // its unit value: 150 gives 1 * 150.
        item->Quantidade = 1;
        if (const TXmlNode* v = filho(servico, "Valores")) {
            item->ValorUnitario = de2(v, "ValorServicos");
            item->ValorDeducoes = de2(v, "ValorDeducoes");
            item->ValorISS = de2(v, "ValorIss");
            item->Aliquota = NormatizarAliquota(de4(v, "Aliquota"));
            item->BaseCalculo = de2(v, "BaseCalculo");
            item->ValorTotal = item->Quantidade * item->ValorUnitario;
        }
        item->ItemListaServico = NormatizarItemListaServico(str(servico, "ItemListaServico"));
        item->CodigoCnae = str(servico, "CodigoCnae");
        item->Descricao = str(servico, "Discriminacao");

        s.xItemListaServico = ItemListaServicoDescricao(s.ItemListaServico);
        s.CodigoTributacaoMunicipio = str(servico, "CodigoTributacaoMunicipio");
        s.CodigoNBS = str(servico, "CodigoNbs");
        s.CodigoMunicipio = str(servico, "CodigoMunicipio");
        s.CodigoPais = inteiro(servico, "CodigoPais");
        s.ExigibilidadeISS = FProvider->StrToExigibilidadeISS(ok, str(servico, "ExigibilidadeISS"));
        s.MunicipioIncidencia = inteiro(servico, "MunicipioIncidencia");
        s.NumeroProcesso = str(servico, "NumeroProcesso");
        s.Valores.IssRetido = FProvider->StrToSituacaoTributaria(ok, str(servico, "IssRetido"));
        // Repeated for each element because the retention just read decides whether ISS is
        // subtracted.
        CalcularValores();
    }
}

void TNFSeR_ABRASFv2::LerTomadorServico(const TXmlNode* ANode) {
    const TXmlNode* tomador = filho(ANode, "TomadorServico");
    if (!tomador)
        tomador = filho(ANode, "Tomador");
    if (!tomador)
        return;
    // Set before LerIdentificacaoTomador, which supplies the name from the identification only
    // when it is still empty.
    NFSe.Tomador.RazaoSocial = semAmp(str(tomador, "RazaoSocial"));
    NFSe.Tomador.IdentificacaoTomador.Nif = str(tomador, "NifTomador");
    LerIdentificacaoTomador(tomador);
    // Address and contact may sit inside the identification, which the call above has read, or
    // beside it. Those beside it are read later and so prevail.
    LerEnderecoTomador(tomador);
    LerContatoTomador(tomador);
}

void TNFSeR_ABRASFv2::LerIdentificacaoTomador(const TXmlNode* ANode) {
    const TXmlNode* id = filho(ANode, "IdentificacaoTomador");
    if (!id)
        return;
    TIdentificacao& t = NFSe.Tomador.IdentificacaoTomador;
    const TXmlNode* doc = filho(id, "CpfCnpj");
    // doc is null when CpfCnpj is absent, so str has to accept a null node. The CPF is tried first
    // and the CNPJ only if it is empty.
    t.CpfCnpj = str(doc, "Cpf");
    if (t.CpfCnpj.isEmpty())
        t.CpfCnpj = str(doc, "Cnpj");
    t.InscricaoMunicipal = str(id, "InscricaoMunicipal");
    t.InscricaoEstadual = str(id, "InscricaoEstadual");
    if (NFSe.Tomador.RazaoSocial.isEmpty())
        NFSe.Tomador.RazaoSocial = semAmp(str(id, "RazaoSocial"));
    LerEnderecoTomador(id);
    LerContatoTomador(id);
}

void TNFSeR_ABRASFv2::LerEnderecoTomador(const TXmlNode* ANode) {
    TEndereco& e = NFSe.Tomador.Endereco;
    // No country code is taken from the domestic address; it comes from EnderecoExterior below.
    if (const TXmlNode* end = filho(ANode, "Endereco"))
        lerEndereco(end, e, false);
    if (const TXmlNode* ext = filho(ANode, "EnderecoExterior")) {
        const QString completo = str(ext, "EnderecoCompletoExterior");
        if (!completo.isEmpty())
            e.Endereco = completo;
        e.CodigoPais = inteiro(ext, "CodigoPais");
        // A positive country code other than 1058 sets the state to "EX", replacing what
        // lerEndereco found; 0 and 1058 leave it alone.
        if (e.CodigoPais > 0 && e.CodigoPais != 1058)
            e.UF = QStringLiteral("EX");
    }
}

void TNFSeR_ABRASFv2::LerContatoTomador(const TXmlNode* ANode) {
    if (const TXmlNode* c = filho(ANode, "Contato")) {
        NFSe.Tomador.Contato.Telefone = str(c, "Telefone");
        NFSe.Tomador.Contato.Email = str(c, "Email");
    }
}

void TNFSeR_ABRASFv2::LerPrestadorServico(const TXmlNode* ANode) {
    const TXmlNode* prestador = filho(ANode, "PrestadorServico");
    if (!prestador)
        prestador = filho(ANode, "Prestador");
    if (!prestador)
        return;
    LerIdentificacaoPrestador(prestador);
    NFSe.Prestador.RazaoSocial = semAmp(str(prestador, "RazaoSocial"));
    NFSe.Prestador.NomeFantasia = str(prestador, "NomeFantasia");
    LerEnderecoPrestadorServico(prestador, QStringLiteral("Endereco"));
    LerContatoPrestador(prestador);
}

void TNFSeR_ABRASFv2::LerIdentificacaoPrestador(const TXmlNode* ANode) {
    TIdentificacao& p = NFSe.Prestador.IdentificacaoPrestador;
    const TXmlNode* id = filho(ANode, "IdentificacaoPrestador");
    // The identification data may lie directly in the provider element, without an element of
    // their own around them.
    const TXmlNode* no = id ? id : ANode;
    // Tries a direct Cnpj first, then the Cpf and finally the Cnpj inside CpfCnpj.
    p.CpfCnpj = str(no, "Cnpj");
    if (p.CpfCnpj.isEmpty()) {
        const TXmlNode* doc = filho(no, "CpfCnpj");
        p.CpfCnpj = str(doc, "Cpf");
        if (p.CpfCnpj.isEmpty())
            p.CpfCnpj = str(doc, "Cnpj");
    }
    p.InscricaoMunicipal = str(no, "InscricaoMunicipal");
    // Matters when LerPrestador calls this directly, as it does not read the name itself; a name
    // already present is kept.
    if (!id && NFSe.Prestador.RazaoSocial.isEmpty())
        NFSe.Prestador.RazaoSocial = semAmp(str(ANode, "RazaoSocial"));
}

// The tag is a parameter because the address is called EnderecoPrestadorServico under InfNfse but
// Endereco inside the provider element. The country code is read here, unlike for the taker.
void TNFSeR_ABRASFv2::LerEnderecoPrestadorServico(const TXmlNode* ANode, const QString& aTag) {
    const TXmlNode* end = ANode->Childrens()->FindAnyNs(aTag);
    if (!end)
        return;
    lerEndereco(end, NFSe.Prestador.Endereco, true);
}

void TNFSeR_ABRASFv2::LerContatoPrestador(const TXmlNode* ANode) {
    if (const TXmlNode* c = filho(ANode, "Contato")) {
        NFSe.Prestador.Contato.Telefone = str(c, "Telefone");
        NFSe.Prestador.Contato.Email = str(c, "Email");
    }
}

// Reads the identification alone, so the address, contact and trade name taken from the note's
// provider element are not touched by the declaration.
void TNFSeR_ABRASFv2::LerPrestador(const TXmlNode* ANode) {
    if (const TXmlNode* p = filho(ANode, "Prestador"))
        LerIdentificacaoPrestador(p);
}

// Serves both a bare RPS and the declaration inside a note. Competence and the two information
// texts are taken only if the note has not given them.
void TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(const TXmlNode* ANode) {
    const TXmlNode* inf = filho(ANode, "InfDeclaracaoPrestacaoServico");
    if (!inf)
        inf = ANode;
    bool ok = false;
    LerRps(inf);
    if (NFSe.Competencia == 0)
        NFSe.Competencia = LerCompetencia(inf);
    // Comes before LerServico, so when both forms are present the single Servico element sets the
    // final service fields and totals.
    LerListaServicos(inf);
    LerServico(inf);
    LerPrestador(inf);
    LerTomadorServico(inf);
    LerIntermediarioServico(inf);
    LerConstrucaoCivil(inf);
    NFSe.RegimeEspecialTributacao = FProvider->StrToRegimeEspecialTributacao(ok, str(inf, "RegimeEspecialTributacao"));
    NFSe.OptanteSimplesNacional = FProvider->StrToSimNao(ok, str(inf, "OptanteSimplesNacional"));
    NFSe.IncentivadorCultural = FProvider->StrToSimNao(ok, str(inf, "IncentivoFiscal"));
    NFSe.DataPagamento = data(inf, "DataPagamento", TTipoCampo::tcDat);
    // Turns line breaks that are still escaped in the text into separators: "a&lt;br&gt;b" becomes
    // "a;b".
    const auto semBr = [](QString s) {
        s.replace(QLatin1String("&lt;br&gt;"), QLatin1String(";"));
        return s;
    };
    if (NFSe.InformacoesComplementares.isEmpty())
        NFSe.InformacoesComplementares = semBr(str(inf, "InformacoesComplementares"));
    if (NFSe.OutrasInformacoes.isEmpty())
        NFSe.OutrasInformacoes = semBr(str(inf, "OutrasInformacoes"));
}

void TNFSeR_ABRASFv2::LerIntermediarioServico(const TXmlNode* ANode) {
    const TXmlNode* i = filho(ANode, "Intermediario");
    if (!i)
        return;
    // The identification is optional: name and municipality are read from the outer element even
    // without it.
    if (const TXmlNode* id = filho(i, "IdentificacaoIntermediario")) {
        const TXmlNode* doc = filho(id, "CpfCnpj");
        NFSe.Intermediario.Identificacao.CpfCnpj = str(doc, "Cpf");
        if (NFSe.Intermediario.Identificacao.CpfCnpj.isEmpty())
            NFSe.Intermediario.Identificacao.CpfCnpj = str(doc, "Cnpj");
        NFSe.Intermediario.Identificacao.InscricaoMunicipal = str(id, "InscricaoMunicipal");
    }
    NFSe.Intermediario.RazaoSocial = str(i, "RazaoSocial");
    NFSe.Intermediario.CodigoMunicipio = str(i, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerConstrucaoCivil(const TXmlNode* ANode) {
    if (const TXmlNode* c = filho(ANode, "ConstrucaoCivil")) {
        NFSe.ConstrucaoCivil.CodigoObra = str(c, "CodigoObra");
        NFSe.ConstrucaoCivil.Art = str(c, "Art");
    }
}

void TNFSeR_ABRASFv2::LerRps(const TXmlNode* ANode) {
    const TXmlNode* rps = filho(ANode, "Rps");
    // The RPS data may lie directly in the declaration, without an Rps element around them.
    if (!rps)
        rps = ANode;
    bool ok = false;
    LerIdentificacaoRps(rps);
    NFSe.DataEmissaoRps = LerDataEmissaoRps(rps);
    NFSe.StatusRps = StrToStatusRPS(ok, str(rps, "Status"));
    // A cancelled RPS marks the note as cancelled; other statuses leave the situation as it is.
    if (NFSe.StatusRps == TStatusRPS::srCancelado)
        NFSe.SituacaoNfse = TStatusNFSe::snCancelado;
    LerRpsSubstituido(rps);
}

void TNFSeR_ABRASFv2::LerIdentificacaoRps(const TXmlNode* ANode) {
    // Without this element the earlier values stay, so LerInfNfse and LerRps can both call this
    // for one note.
    if (const TXmlNode* id = filho(ANode, "IdentificacaoRps")) {
        bool ok = false;
        NFSe.IdentificacaoRps.Numero = str(id, "Numero");
        NFSe.IdentificacaoRps.Serie = str(id, "Serie");
        NFSe.IdentificacaoRps.Tipo = FProvider->StrToTipoRPS(ok, str(id, "Tipo"));
    }
}

void TNFSeR_ABRASFv2::LerRpsSubstituido(const TXmlNode* ANode) {
    if (const TXmlNode* id = filho(ANode, "RpsSubstituido")) {
        bool ok = false;
        NFSe.RpsSubstituido.Numero = str(id, "Numero");
        NFSe.RpsSubstituido.Serie = str(id, "Serie");
        NFSe.RpsSubstituido.Tipo = FProvider->StrToTipoRPS(ok, str(id, "Tipo"));
    }
}

void TNFSeR_ABRASFv2::LerNfseCancelamento(const TXmlNode* ANode) {
    // The argument is null for a note that was not cancelled; LerConfirmacao hands it on to filho,
    // finds no Confirmacao and changes nothing.
    LerConfirmacao(filho(ANode, "NfseCancelamento"));
}

void TNFSeR_ABRASFv2::LerConfirmacao(const TXmlNode* ANode) {
    const TXmlNode* conf = filho(ANode, "Confirmacao");
    if (!conf)
        return;
    TConfirmacaoCancelamento& c = NFSe.NfseCancelamento;
    if (const TXmlNode* pedido = filho(conf, "Pedido")) {
        if (const TXmlNode* inf = filho(pedido, "InfPedidoCancelamento")) {
            if (const TXmlNode* id = filho(inf, "IdentificacaoNfse")) {
                TIdentificacaoNfse& n = c.Pedido.IdentificacaoNfse;
                n.Numero = str(id, "Numero");
                n.Cnpj = str(id, "Cnpj");
                if (n.Cnpj.isEmpty()) {
                    const TXmlNode* doc = filho(id, "CpfCnpj");
                    n.Cnpj = str(doc, "Cpf");
                    if (n.Cnpj.isEmpty())
                        n.Cnpj = str(doc, "Cnpj");
                }
                n.InscricaoMunicipal = str(id, "InscricaoMunicipal");
                n.CodigoMunicipio = str(id, "CodigoMunicipio");
            }
            c.Pedido.CodigoCancelamento = str(inf, "CodigoCancelamento");
        }
    }
    // A confirmation element alone does not prove a cancellation: the situation starts as normal
    // and becomes cancelled through a date or the RPS status below.
    NFSe.SituacaoNfse = TStatusNFSe::snNormal;
    if (const TXmlNode* inf = filho(conf, "InfConfirmacaoCancelamento")) {
        c.Sucesso = ObterConteudoTag(filho(inf, "Sucesso"), TTipoCampo::tcBool).toBool();
        c.DataHora = LerDataHora(inf);
        if (c.DataHora > 0)
            NFSe.SituacaoNfse = TStatusNFSe::snCancelado;
    }
    c.DataHora = LerDataHoraCancelamento(conf);
    // The RPS status is asked again because the reset to snNormal above has undone what LerRps
    // set. A cancellation already found in InfConfirmacaoCancelamento stands, as nothing here sets
    // the situation back.
    if (c.DataHora > 0 || NFSe.StatusRps == TStatusRPS::srCancelado)
        NFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}

void TNFSeR_ABRASFv2::LerNfseSubstituicao(const TXmlNode* ANode) {
    // The inner lookup may pass null to the outer one; unless both elements exist,
    // NfseSubstituidora is left as it is.
    if (const TXmlNode* s = filho(filho(ANode, "NfseSubstituicao"), "SubstituicaoNfse"))
        NFSe.NfseSubstituidora = str(s, "NfseSubstituidora");
}

} // namespace nfse
