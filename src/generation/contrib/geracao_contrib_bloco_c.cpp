// Block C of the EFD-Contribuições file in the detailed regimes: one C100 per
// stored NF-e/NFC-e of the period with its items (C170 of received documents
// and returns, C170 groups of issued NF-e, C175 groups of issued NFC-e) and
// the participants for 0150, but for the received NF-e of a cumulative store,
// which bear neither a receipt nor a credit; then the sales by item of the
// issued NF-e (C180) and, for a Lucro Real store, the purchases grouped by
// product (C190).
// Every line states its base, rate and amount; the lines of the documents
// (not the consolidations, which repeat them) are added up for block M.

#include "devolucoes.h"
#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "generation/comum/conversoes.h"
#include "generation/comum/participante.h"
#include "imports/tabelaimportada.h"
#include "nfe/chavexml.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "platform/consulta.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QStringBuilder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace pis_cofins {

using platform::Currency;

namespace {

// An issued document's group (C175 for an NFC-e, C170 otherwise): its texts
// cut to the widths of their fields, its sums.
struct TGrupoEmitido {
    QString Chave;
    QString Cfop;
    std::optional<int> CstPis; // PosicaoCst, none until an item gives one
    std::optional<int> CstCofins;
    QString Conta;
    QString InfoCompl;  // C175
    QString CodigoItem; // C170
    double VlBcPis = 0;
    double VlBcCofins = 0;
    double Valor = 0;
    double AliqPis = 0;
    double AliqCofins = 0;
    double Qtd = 0; // C170
};

// The widths of a group's texts (C175 for an NFC-e, C170 otherwise).
struct TLargurasGrupo {
    int Chave, Cfop, Conta, InfoCompl, CodigoItem;
};
constexpr TLargurasGrupo kLargurasC170{80, 20, 100, 50, 50};
constexpr TLargurasGrupo kLargurasC175{100, 20, 50, 50, 50};

} // namespace

// What the block finds once per run: the four look-ups, read from the
// database (the entry CFOP of an exit CFOP, empty for a null one, and each
// entry code by its exit code alone).
struct TGeracaoPisCofins::TConversoesBlocoC {
    geracao::TMapaConversao<> Cfop;
    geracao::TMapaConversao<> CstIpi;
    geracao::TMapaConversao<> CstPis;
    geracao::TMapaConversao<> CstCofins;
};

// The groups of one issued document, in the order their first items come.
// A group is found by its whole key and known by the key cut to its width
// (the earliest group of a cut key is the one found), and each text keeps
// the last item's value cut to its width.
struct TGeracaoPisCofins::TGruposEmitidos {
    std::vector<TGrupoEmitido> Grupos;
    QHash<QString, int> PorChave;
    // the position of each PIS and COFINS code of the items (PosicaoCst)
    QHash<int, std::optional<int>> PosicoesPis;
    QHash<int, std::optional<int>> PosicoesCofins;
    void Limpa() {
        Grupos.clear();
        PorChave.clear();
    }
};

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kDenegada = QStringLiteral("DENEGADA");

bool CfopEspecial(const QString& cfop) {
    return cfop == QLatin1String("1556") || cfop == QLatin1String("2556") || cfop == QLatin1String("1551") ||
           cfop == QLatin1String("2551");
}

// The member of an enumeration whose code is `codigo`, or `padrao`.
template <typename E> E MembroDoCodigo(const QString& codigo, QString (*texto)(E), E ultimo, E padrao) {
    static const QHash<QString, E> membros = [&] {
        QHash<QString, E> m;
        for (int i = 0; i <= static_cast<int>(ultimo); ++i)
            m.insert(texto(static_cast<E>(i)), static_cast<E>(i));
        return m;
    }();
    return membros.value(codigo, padrao);
}

contrib::TCstIcms CstIcms(const QString& codigo) {
    return MembroDoCodigo(codigo, &contrib::CstIcmsToStr,
                          contrib::TCstIcms::sticmsTributacaoMonofasicaCombustiveisCobradoAnteriormente,
                          contrib::TCstIcms::sticmsNenhum);
}

// The ICMS code of a direct C170: the taxation code of a regular issuer, the
// CSOSN of a Simples Nacional one; a code outside the lists stays empty.
contrib::TCstIcms CstIcmsDoItem(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det) {
    const auto& icms = det.Imposto.ICMS;
    if (nfe::CRTToStr(NFe.Emit.CRT) != QLatin1String("1")) {
        static const QStringList codigos{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                         QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("60"),
                                         QStringLiteral("70"), QStringLiteral("90")};
        const QString c = nfe::CSTICMSToStr(icms.CST);
        return codigos.contains(c) ? CstIcms(QLatin1Char('0') + c) : contrib::TCstIcms::sticmsNenhum;
    }
    static const QStringList csosn{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                   QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                                   QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"),
                                   QStringLiteral("900")};
    const QString c = nfe::CSOSNIcmsToStr(icms.CSOSN);
    return csosn.contains(c) ? CstIcms(c) : contrib::TCstIcms::sticmsNenhum;
}

contrib::TCstIpi CstIpiDireto(const QString& convertido) {
    static const QStringList codigos{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                     QStringLiteral("49")};
    if (!codigos.contains(convertido))
        return contrib::TCstIpi::stipiEntradaRecuperacaoCredito;
    return MembroDoCodigo(convertido, &contrib::CstIpiToStr, contrib::TCstIpi::stipiOutrasSaidas,
                          contrib::TCstIpi::stipiEntradaRecuperacaoCredito);
}

// The code a received line books: its converted entry code when it takes no
// credit (70 to 75, 98, 99) or, for a non-cumulative store, when it is a
// credit code (50 to 56, 60 to 67); any other code, and a credit code of a
// cumulative store, which takes no credit, is 70 (acquisition without credit).
QString CodigoRecebido(const QString& convertido, bool naoCumulativo) {
    static const QSet<QString> semCredito{QStringLiteral("70"), QStringLiteral("71"), QStringLiteral("72"),
                                          QStringLiteral("73"), QStringLiteral("74"), QStringLiteral("75"),
                                          QStringLiteral("98"), QStringLiteral("99")};
    static const QSet<QString> credito{
        QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("53"), QStringLiteral("54"),
        QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62"),
        QStringLiteral("63"), QStringLiteral("64"), QStringLiteral("65"), QStringLiteral("66"), QStringLiteral("67")};
    const QString c = convertido.trimmed();
    if (semCredito.contains(c) || (naoCumulativo && credito.contains(c)))
        return c;
    return QStringLiteral("70");
}

// Codes of received lines that carry the credit base.
bool CodigoComBaseDeCredito(const QString& codigo) {
    const int c = codigo.toInt();
    return c >= 50 && c <= 56;
}

// A received item's line under `codigo`: the credit base
// (BaseDeCredito) at `aliquota` for codes 50 to 56; no
// base for any other code.
TTributoLinha TributoRecebido(const QString& codigo, const Currency& baseDeCredito, double aliquota) {
    if (!CodigoComBaseDeCredito(codigo))
        return {};
    return TributoLinha(codigo, platform::RoundABNT(baseDeCredito.toDouble(), 2), aliquota);
}

// The nature of a credit by the entry CFOP: a sale returned to the store (12)
// for the CFOPs of a sale return, whichever side issued the return's NF-e;
// goods used as inputs (02) for the CFOPs of purchases for industrialisation
// or production; else goods bought for resale (01).
contrib::TNatBcCred NaturezaDoCredito(const QString& cfop) {
    if (CfopDevolucao(cfop))
        return contrib::TNatBcCred::bccDevolucaoSujeita;
    static const QSet<QString> insumos{
        QStringLiteral("1101"), QStringLiteral("2101"), QStringLiteral("3101"), QStringLiteral("1111"),
        QStringLiteral("2111"), QStringLiteral("1116"), QStringLiteral("2116"), QStringLiteral("1120"),
        QStringLiteral("2120"), QStringLiteral("1122"), QStringLiteral("2122"), QStringLiteral("1126"),
        QStringLiteral("2126"), QStringLiteral("3126"), QStringLiteral("1401"), QStringLiteral("2401"),
        QStringLiteral("1651"), QStringLiteral("2651"), QStringLiteral("3651")};
    return insumos.contains(cfop.trimmed()) ? contrib::TNatBcCred::bccAqBensUtiComoInsumo
                                            : contrib::TNatBcCred::bccAqBensRevenda;
}

// The codes an issued document's groups map to a position; another code
// leaves the group's position unset.
const QStringList& CodigosDosGrupos() {
    static const QStringList codigos{QStringLiteral("49"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                     QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
                                     QStringLiteral("09"), QStringLiteral("98"), QStringLiteral("99")};
    return codigos;
}

QVariant Numero(const Currency& v) {
    return QVariant::fromValue(v);
}

// A purchase row's column, added to.
void AdicionaColuna(platform::TWorkTable& t, int linha, int c, double v) {
    t.SetValue(linha, c, t.AsFloat(linha, c) + v);
}

// The position kept in a group, or a failure naming the group's codes.
int PosicaoDoGrupo(const TGrupoEmitido& g, const std::optional<int>& posicao) {
    if (!posicao)
        throw platform::Exception(
            QStringLiteral("o grupo do CFOP %1 tem os códigos PIS %2 e COFINS %3, que não formam grupo no bloco C")
                .arg(g.Cfop, g.Chave.mid(g.Chave.size() - 4, 2), g.Chave.right(2)));
    return *posicao;
}

// The position of `cst`'s code among CodigosDosGrupos, found once per code.
template <typename E>
std::optional<int> PosicaoDoCodigo(QHash<int, std::optional<int>>& posicoes, E cst, const QString& codigo) {
    const int chave = static_cast<int>(cst);
    auto p = posicoes.constFind(chave);
    if (p == posicoes.constEnd())
        p = posicoes.insert(chave, TGeracaoPisCofins::PosicaoCst(codigo, CodigosDosGrupos()));
    return *p;
}

// One C191 or C195: a supplier's purchases of a product under one code, CFOP and rate.
struct TCompra {
    QString CNPJ_CPF_PART;
    QString CST;
    int CFOP = 0;
    double ALIQ = 0;
    double VL_ITEM = 0;
    double VL_DESC = 0;
    double VL_BC = 0;
    QString COD_CTA;
};

// The text of the last number given, written again only for another
// number: an item's CFOP and rates repeat from item to item.
template <typename N> class TTextoDoNumero {
public:
    const QString& Texto(N n) {
        if (m_texto.isNull() || std::memcmp(&n, &m_numero, sizeof n) != 0) {
            m_numero = n;
            m_texto = QString::number(n);
        }
        return m_texto;
    }

private:
    N m_numero{};
    QString m_texto;
};

class TComprasDoProduto {
public:
    // `cfopTexto` and `aliqTexto` are QString::number of `cfop` and `aliq`.
    TCompra& Grupo(const QString& cnpj, const QString& cst, int cfop, const QString& cfopTexto, double aliq,
                   const QString& aliqTexto) {
        const QString chave =
            cnpj % QLatin1Char('|') % cst % QLatin1Char('|') % cfopTexto % QLatin1Char('|') % aliqTexto;
        auto it = m_indices.constFind(chave);
        if (it != m_indices.constEnd())
            return m_grupos[*it];
        m_indices.insert(chave, static_cast<int>(m_grupos.size()));
        TCompra g;
        g.CNPJ_CPF_PART = cnpj;
        g.CST = cst;
        g.CFOP = cfop;
        g.ALIQ = aliq;
        m_grupos.push_back(g);
        return m_grupos.back();
    }
    const std::vector<TCompra>& Grupos() const { return m_grupos; }

private:
    QHash<QString, int> m_indices;
    std::vector<TCompra> m_grupos;
};

// The fields C181 and C185 share: the item's CFOP, value and discount.
void PreencheVenda(contrib::TCamposVendaConsolidada& r, const TItemLido& item) {
    r.CFOP = item.CFOP;
    r.VL_ITEM = item.vProd;
    r.VL_DESC = Numero(item.vDesc);
}

// The fields C191 and C195 share: the supplier, CFOP, value and discount of a purchase group.
void PreencheCompra(contrib::TCamposCompraConsolidada& r, const TCompra& g) {
    r.CNPJ_CPF_PART = g.CNPJ_CPF_PART;
    r.CFOP = g.CFOP;
    r.VL_ITEM = Currency::fromDouble(g.VL_ITEM);
    r.VL_DESC = Numero(Currency::fromDouble(g.VL_DESC));
}

void SomaCompra(TCompra& g, double item, double desc, double base, const QString& conta) {
    g.VL_ITEM += item;
    g.VL_DESC += desc;
    g.VL_BC = TGeracaoPisCofins::Soma(g.VL_BC, base);
    g.COD_CTA = conta;
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_C() {
    cds_0150.EmptyDataSet();
    // The look-ups and the returns' draws are the run's: read with the first store.
    if (!m_conversoes) {
        auto lidas = std::make_shared<TConversoesBlocoC>();
        QSqlQuery c = platform::AbreConsulta(
            m_db, QStringLiteral("SELECT CfopSaida, COALESCE(CfopEntrada, '') FROM sped_cfopconversao ORDER BY ID"));
        while (platform::ProximaLinha(c))
            lidas->Cfop.Adiciona(c.value(0).toString().trimmed(), c.value(1).toString().trimmed());
        c = platform::AbreConsulta(m_db, QStringLiteral("SELECT CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, "
                                                        "CST_PIS_ENTRADA, CST_COFINS_SAIDA, CST_COFINS_ENTRADA FROM "
                                                        "sped_cst_conversao ORDER BY ID"));
        while (platform::ProximaLinha(c)) {
            const auto texto = [&](int i) { return c.value(i).toString().trimmed(); };
            lidas->CstIpi.Adiciona(texto(0), texto(1));
            lidas->CstPis.Adiciona(texto(2), texto(3));
            lidas->CstCofins.Adiciona(texto(4), texto(5));
        }
        m_conversoes = std::move(lidas);
        m_devolucoesDeClientes.clear();
        m_outrosParticipantes.clear();
        // every store's returns draw on the sales of every store of the company
        m_devolucoes.Inicia(m_empresa, m_opcoes.Inicio, m_opcoes.Final);
        m_devolucoes.RetiraDevolucoes([this](const QString& cfop) { return m_conversoes->Cfop.Valor(cfop); });
    }
    const TConversoesBlocoC& conversoes = *m_conversoes;

    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    bloco.RegistroC001New()->IND_MOV = contrib::TIndMov::imComDados;
    m_abertoC = false;
    if (!m_gruposEmitidos)
        m_gruposEmitidos = std::make_shared<TGruposEmitidos>();
    CdsItensSped.EmptyDataSet();
    m_semConversao.Limpa();
    // Block C writes its documents as the month is read.
    LeDocumentos([&](const TDocumentoLido& d, const nfe::TNFe* NFe, const TNFeLida* lida) {
        AbreEstabelecimentoC();
        if (!NFe) {
            d.NotasFiscais(); // raises why the text cannot be read
            return;
        }
        try {
            trataDocumentoC(*NFe, *lida, d.Origem, d.Situacao, conversoes);
        } catch (const EDocumentoGeracao&) {
            throw;
        } catch (const std::exception& e) {
            if (platform::EhConexaoPerdida(e))
                throw;
            // the run stops here: the cause in the log, the document in the message
            log(QStringLiteral("- "), geracao::CausaDoErro(e));
            throw EDocumentoGeracao(QStringLiteral("Erro na NF-e/NFC-e - ORGEM:  ") + d.Origem +
                                    QStringLiteral(" - Número:  ") + QString::number(NFe->Ide.nNF));
        }
    });
    // every CFOP the period lacks, at once
    if (!m_semConversao.Vazio())
        throw EDocumentoGeracao(m_semConversao.Mensagem());
    Gera_Vendas_Por_Item();
    Gera_Compras_Por_Item(conversoes);
}

void TGeracaoPisCofins::AbreEstabelecimentoC() {
    if (m_abertoC)
        return;
    m_abertoC = true;
    contrib::TRegistroC010* C010 = m_sped->Bloco_C()->RegistroC010New();
    C010->CNPJ = m_loja.CNPJ_COMPLETO;
    // The documents are written one by one (C100, C170, C175).
    C010->IND_ESCRI = contrib::TIndEscrituracao::IndEscriIndividualizado;
}

bool TGeracaoPisCofins::RecebidaForaDoArquivo(const QString& origem, const QString& emitente) const {
    return !RegimeConsolidadoEscolhido() && !AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO).NaoCumulativo &&
           origem != QLatin1String("Saida") && emitente != m_loja.CNPJ_COMPLETO;
}

void TGeracaoPisCofins::AvisaDevolucaoSemCredito(const nfe::TNFe& NFe, const QString& chave,
                                                 const nfe::TDetCollectionItem& det, const TVendaDevolvida& venda) {
    QString oQueFazer;
    if (venda.NaoImportada)
        oQueFazer = QStringLiteral("Importe o XML da venda em \"Importar XML NF-e/NFC-e Saída\" e gere o arquivo "
                                   "novamente.");
    else if (venda.Anulada)
        oQueFazer = QStringLiteral("Confira com o cliente qual venda a devolução responde: se for outra venda, "
                                   "tributada, o crédito da devolução precisa ser incluído no arquivo antes da "
                                   "transmissão.");
    else
        oQueFazer = QStringLiteral("Confira a venda: se ela foi tributada, o crédito da devolução precisa ser "
                                   "incluído no arquivo antes da transmissão.");
    AvisaItemDevolvido(QStringLiteral("sem crédito"), NFe, chave, det,
                       venda.Motivo +
                           QStringLiteral(". O crédito da devolução depende de a venda ter sido tributada: o item foi "
                                          "escriturado com CST 98, sem crédito. ") +
                           oQueFazer);
}

void TGeracaoPisCofins::AvisaItemDevolvido(const QString& titulo, const nfe::TNFe& NFe, const QString& chave,
                                           const nfe::TDetCollectionItem& det, const QString& texto) {
    log(QStringLiteral("- "),
        QStringLiteral("Atenção! Devolução de venda %1: documento %2 (emitente %3), item %4 (%5 "
                       "- %6): %7")
            .arg(titulo, nfe::IdentificaDocumento(NFe, chave), NFe.Emit.CNPJCPF, QString::number(det.Prod.nItem),
                 det.Prod.cProd, TextoCampo(det.Prod.xProd), texto));
}

void TGeracaoPisCofins::AvisaOutroParticipante(const nfe::TNFe& NFe, const QString& chave,
                                               const TVendaDevolvida& venda) {
    const QString emitente = NFe.Emit.CNPJCPF.trimmed();
    for (const TItemVendido& v : venda.Itens) {
        if (v.Cliente.isEmpty() || v.Cliente == emitente)
            continue;
        const QString uma = chave + QLatin1Char('|') + v.Venda;
        if (m_outrosParticipantes.contains(uma))
            continue;
        m_outrosParticipantes.insert(uma);
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! Devolução de venda por outro participante: documento %1 (emitente %2): a NF-e de "
                           "venda que ela devolve (chave %3) foi emitida para o cliente %4, não para o emitente da "
                           "devolução. O crédito foi calculado pela base dessa venda: confira com o cliente se a "
                           "devolução responde a ela antes da transmissão.")
                .arg(nfe::IdentificaDocumento(NFe, chave), emitente, v.Venda, v.Cliente));
    }
}

TLinhaDevolucao TGeracaoPisCofins::CreditoDaVenda(const nfe::TNFe& NFe, const QString& chave,
                                                  const nfe::TDetCollectionItem& det, const TVendaDevolvida& venda) {
    const TSaldosDevolucoes::TCreditoRetirado credito = m_devolucoes.Credito(NFe, chave, det, venda);
    for (const auto& [titulo, texto] : credito.Avisos)
        AvisaItemDevolvido(titulo, NFe, chave, det, texto);
    return credito.Linha;
}

TLinhaDevolucao TGeracaoPisCofins::DevolucaoDoCliente(const nfe::TNFe& NFe, const QString& chave,
                                                      const nfe::TDetCollectionItem& det) {
    const TVendaDevolvida venda = m_devolucoes.VendaDevolvida(NFe, det);
    if (!venda.Achada)
        AvisaDevolucaoSemCredito(NFe, chave, det, venda);
    else
        AvisaOutroParticipante(NFe, chave, venda);
    const TLinhaDevolucao linha =
        venda.Achada ? CreditoDaVenda(NFe, chave, det, venda) : TSaldosDevolucoes::LinhaDaVenda(venda, det);
    m_devolucoesDeClientes.insert(chave + QLatin1Char('|') + QString::number(det.Prod.nItem), linha);
    return linha;
}

TLinhaDevolucao TGeracaoPisCofins::DevolucaoPropria(const nfe::TNFe& NFe, const QString& chave,
                                                    const nfe::TDetCollectionItem& det) {
    const TVendaDevolvida venda = m_devolucoes.VendaDevolvida(NFe, det);
    if (venda.Achada)
        return CreditoDaVenda(NFe, chave, det, venda);
    if (venda.Anulada) {
        AvisaDevolucaoSemCredito(NFe, chave, det, venda);
        return LinhaDeDevolucao(false, false, det.Prod.vProd, det.Prod.vDesc);
    }
    // the codes the store wrote for its own entry
    return LinhaDeDevolucao(VendaTributada(nfe::CSTPISToStr(det.Imposto.PIS.CST)),
                            VendaTributada(nfe::CSTCOFINSToStr(det.Imposto.COFINS.CST)), det.Prod.vProd,
                            det.Prod.vDesc);
}

namespace {

// The fields every PIS/COFINS line of block C states alike (C170 of a
// received item, the C170 and C175 of an issued document's group): the
// codes, the bases, the amounts and the account; each record names its rate
// fields its own way.
template <typename R>
void PreencheTributos(R& r, contrib::TCstPis cstPis, contrib::TCstCofins cstCofins, const TTributoLinha& pis,
                      const TTributoLinha& cofins, const QString& conta) {
    r.CST_PIS = cstPis;
    r.VL_BC_PIS = Numero(TGeracaoPisCofins::Valor(pis.Base));
    r.VL_PIS = Numero(TGeracaoPisCofins::Valor(pis.Valor));
    r.CST_COFINS = cstCofins;
    r.VL_BC_COFINS = Numero(TGeracaoPisCofins::Valor(cofins.Base));
    r.VL_COFINS = Numero(TGeracaoPisCofins::Valor(cofins.Valor));
    r.COD_CTA = conta;
}

} // namespace

void TGeracaoPisCofins::trataDocumentoC(const nfe::TNFe& NFe, const TNFeLida& lida, const QString& origem,
                                        const QString& situacao, const TConversoesBlocoC& conversoes) {
    if (RecebidaForaDoArquivo(origem, NFe.Emit.CNPJCPF))
        return;
    const bool saida = origem == QLatin1String("Saida");
    // An entry NF-e the store issued itself (a return it received, stored as
    // an entry) is no received document: its own CFOP, its recipient.
    const bool emitida = saida || NFe.Emit.CNPJCPF == m_loja.CNPJ_COMPLETO;
    if (saida && NFeDeCupomFiscal(lida))
        return;
    contrib::TRegistroC100* C100 = CabecalhoC100(NFe, lida.Chave, situacao, emitida);
    if (situacao != kAutorizada)
        return;
    m_gruposEmitidos->Limpa();
    const QString numero = QString::number(NFe.Ide.nNF);
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        m_acomp->ProcessaEventos();
        const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(i);
        const TItemLido& item = lida.Itens[static_cast<std::size_t>(i)];
        // every item overwrites it: the last one decides the document's
        C100->IND_OPER = saida && !item.CfopDeDevolucao ? contrib::TIndTipoOper::tpSaidaPrestacao
                                                        : contrib::TIndTipoOper::tpEntradaAquisicao;
        if (C100->IND_OPER == contrib::TIndTipoOper::tpSaidaPrestacao)
            AgrupaItemEmitido(NFe, det, item, numero);
        else
            EscreveItemRecebido(NFe, det, item, C100->CHV_NFE, emitida, conversoes);
    }
    // an issued document whose last item is an exit writes its groups
    if (C100->IND_OPER == contrib::TIndTipoOper::tpSaidaPrestacao)
        EscreveGruposEmitidos(NFe);
}

contrib::TRegistroC100* TGeracaoPisCofins::CabecalhoC100(const nfe::TNFe& NFe, const QString& chave,
                                                         const QString& situacao, bool emitida) {
    contrib::TRegistroC100* C100 = m_sped->Bloco_C()->RegistroC100New();
    const int modelo = NFe.Ide.modelo;
    if (situacao != kAutorizada) {
        // A denied or cancelled document: its identification and no items.
        C100->COD_MOD = QString::number(modelo);
        C100->SER = QString::number(NFe.Ide.serie);
        C100->COD_SIT = contrib::StrToCodSit(situacao == kDenegada ? QStringLiteral("04") : QStringLiteral("02"));
        C100->IND_EMIT = contrib::TEmitente::edEmissaoPropria;
        C100->NUM_DOC = QString::number(NFe.Ide.nNF);
        C100->CHV_NFE = chave;
        C100->IND_OPER = contrib::TIndTipoOper::tpSaidaPrestacao;
        return C100;
    }
    C100->IND_EMIT = emitida ? contrib::TEmitente::edEmissaoPropria : contrib::TEmitente::edTerceiros;
    if (modelo != 65)
        C100->COD_PART = geracao::GravaParticipante(cds_0150, NFe, emitida);
    C100->COD_MOD = QString::number(modelo);
    QString situacaoDoc = QStringLiteral("00");
    if (NFe.Ide.dEmi < m_dtIni)
        situacaoDoc = QStringLiteral("01");
    else if (!NFe.Avulsa.CNPJ.isEmpty())
        situacaoDoc = QStringLiteral("08");
    else if (NFe.Ide.finNFe == nfe::TpcnFinalidadeNFe::fnComplementar)
        situacaoDoc = QStringLiteral("06");
    C100->COD_SIT = contrib::StrToCodSit(situacaoDoc);
    C100->SER = QString::number(NFe.Ide.serie);
    C100->NUM_DOC = QString::number(NFe.Ide.nNF);
    C100->CHV_NFE = chave;
    C100->DT_DOC = NFe.Ide.dEmi;
    C100->DT_E_S = NFe.Ide.dSaiEnt > 0 ? NFe.Ide.dSaiEnt : NFe.Ide.dEmi;
    const auto& tot = NFe.Total.ICMSTot;
    C100->VL_DOC = tot.vProd - tot.vDesc;
    C100->IND_PGTO = NFe.Cobr.Dup.Count() == 0 ? contrib::TIndPgto::tpVista : contrib::TIndPgto::tpPrazo;
    C100->VL_DESC = tot.vDesc;
    C100->VL_ABAT_NT = Currency();
    C100->VL_MERC = tot.vProd;
    const auto frete = NFe.Transp.modFrete;
    C100->IND_FRT = contrib::StrToIndFrt(
        frete == nfe::TpcnModalidadeFrete::mfSemFrete ? QStringLiteral("9") : QString::number(static_cast<int>(frete)));
    C100->VL_FRT = tot.vFrete;
    C100->VL_SEG = tot.vSeg;
    C100->VL_OUT_DA = tot.vOutro;
    C100->VL_BC_ICMS = tot.vBC;
    C100->VL_ICMS = tot.vICMS;
    C100->VL_BC_ICMS_ST = tot.vBCST;
    C100->VL_ICMS_ST = tot.vST;
    C100->VL_IPI = tot.vIPI;
    C100->VL_PIS = tot.vPIS;
    C100->VL_COFINS = tot.vCOFINS;
    C100->VL_PIS_ST = Currency();
    C100->VL_COFINS_ST = Currency();
    C100->IND_OPER = contrib::TIndTipoOper::tpEntradaAquisicao;
    return C100;
}

std::optional<TLinhaDevolucao> TGeracaoPisCofins::LinhaDoItemDevolvido(const nfe::TNFe& NFe, const QString& chave,
                                                                       const nfe::TDetCollectionItem& det, bool emitida,
                                                                       const QString& cfop) {
    const bool naoCumulativo = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO).NaoCumulativo;
    // The store's own NF-e of a sale returned to it.
    const bool devolucaoDeVenda = emitida && NFe.Ide.finNFe == nfe::TpcnFinalidadeNFe::fnDevolucao;
    const TDevolucaoDoItem tipo = DevolucaoDoItem(naoCumulativo, emitida, devolucaoDeVenda, cfop);
    if (emitida && (!naoCumulativo || devolucaoDeVenda)) {
        if (tipo == TDevolucaoDoItem::Propria)
            return DevolucaoPropria(NFe, chave, det);
        return LinhaDeDevolucao(false, false, det.Prod.vProd, det.Prod.vDesc);
    }
    if (tipo == TDevolucaoDoItem::DoCliente)
        return DevolucaoDoCliente(NFe, chave, det);
    return std::nullopt;
}

void TGeracaoPisCofins::EscreveItemRecebido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det,
                                            const TItemLido& lido, const QString& chave, bool emitida,
                                            const TConversoesBlocoC& conversoes) {
    const auto& prod = det.Prod;
    const auto& imp = det.Imposto;
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    // A received item books the entry CFOP of its conversion; a document the
    // store issued itself already bears an entry CFOP.
    QString cfop = prod.CFOP;
    if (!emitida) {
        cfop = conversoes.Cfop.Valor(prod.CFOP);
        // gathered with the period's others: block C stops once it is read
        if (cfop.isEmpty()) {
            m_semConversao.Registra(prod.CFOP, prod.nItem, nfe::IdentificaDocumento(NFe, chave), NFe.Emit.CNPJCPF);
            return;
        }
    }
    const auto& icms = imp.ICMS;
    contrib::TRegistroC170* C170 = m_sped->Bloco_C()->RegistroC170New();
    C170->NUM_ITEM = QString::number(prod.nItem);
    C170->COD_ITEM = lido.Codigo;
    C170->DESCR_COMPL = lido.Descricao;
    C170->QTD = prod.qCom.toDouble();
    C170->UNID = lido.Unidade; // as its 0190
    C170->VL_ITEM = prod.vProd;
    C170->VL_DESC = prod.vDesc;
    C170->IND_MOV = contrib::TIndMovFisica::mfSim;
    C170->CST_ICMS = CstIcmsDoItem(NFe, det);
    C170->CFOP = cfop;
    C170->VL_BC_ICMS = icms.vBC;
    C170->ALIQ_ICMS = icms.pICMS;
    C170->VL_ICMS = icms.vICMS;
    C170->VL_BC_ICMS_ST = icms.vBCST;
    C170->ALIQ_ST = icms.pICMSST;
    C170->VL_ICMS_ST = icms.vICMSST;
    C170->IND_APUR = contrib::TApuracaoIPI::iaMensal;
    C170->CST_IPI = CstIpiDireto(conversoes.CstIpi.Valor(nfe::CSTIPIToStr(imp.IPI.CST)));
    C170->VL_BC_IPI = imp.IPI.vBC;
    C170->ALIQ_IPI = imp.IPI.pIPI;
    C170->VL_IPI = imp.IPI.vIPI;
    // Under the non-cumulative regime a received item of codes 50 to 56
    // carries the credit base, and a returned item whose sale was taxed is
    // code 50 on the returned share of the sale's base (the other items of
    // the return are 98). The cumulative regime takes no credit: the store's
    // own entries are written for information, code 98.
    // A customer's own NF-e returning goods the store sold is decided as the
    // store's own return entry is: by the sale, not by the conversion of the
    // customer's codes.
    const bool comCredito = aliquotas.NaoCumulativo && !emitida;
    QString cstPis = CodigoRecebido(conversoes.CstPis.Valor(lido.CodigoPis), comCredito);
    QString cstCofins = CodigoRecebido(conversoes.CstCofins.Valor(lido.CodigoCofins), comCredito);
    Currency baseDeCredito = BaseDeCredito(det);
    Currency baseDeCreditoCofins = baseDeCredito;
    contrib::TNatBcCred natureza = NaturezaDoCredito(cfop);
    if (const std::optional<TLinhaDevolucao> devolucao = LinhaDoItemDevolvido(NFe, chave, det, emitida, cfop)) {
        cstPis = devolucao->CstPis;
        cstCofins = devolucao->CstCofins;
        baseDeCredito = devolucao->BasePis;
        baseDeCreditoCofins = devolucao->BaseCofins;
        natureza = contrib::TNatBcCred::bccDevolucaoSujeita;
    }
    const TTributoLinha pis = TributoRecebido(cstPis, baseDeCredito, aliquotas.Pis);
    const TTributoLinha cofins = TributoRecebido(cstCofins, baseDeCreditoCofins, aliquotas.Cofins);
    PreencheTributos(*C170, CstPisDoCodigo(cstPis), CstCofinsDoCodigo(cstCofins), pis, cofins, ContaDoRegistro());
    C170->ALIQ_PIS_PERC = Numero(Valor(pis.Aliquota));
    C170->ALIQ_COFINS_PERC = Numero(Valor(cofins.Aliquota));
    // every credit code reaches block M, which apportions the common ones
    if (CodigoComBaseDeCredito(cstPis))
        ApuracaoDetalhada.Pis.SomaCredito(cstPis, natureza, pis.Base);
    if (CodigoComBaseDeCredito(cstCofins))
        ApuracaoDetalhada.Cofins.SomaCredito(cstCofins, natureza, cofins.Base);
}

void TGeracaoPisCofins::AgrupaItemEmitido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det,
                                          const TItemLido& lido, const QString& numero) {
    const auto& prod = det.Prod;
    const auto& imp = det.Imposto;
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    // the item's group of the issued document: one per CFOP, codes and rates
    const QString& pis = lido.CodigoPis;
    const QString& cofins = lido.CodigoCofins;
    const double valor = (prod.vProd - prod.vDesc).toDouble();
    const bool semReceita = lido.SemReceita;
    const TTributoLinha tPis =
        TributoEmitido(pis, imp.PIS.vBC, imp.PIS.pPIS, valor, aliquotas.Pis, semReceita, kAliquotaPisSubstituicao);
    const TTributoLinha tCofins = TributoEmitido(cofins, imp.COFINS.vBC, imp.COFINS.pCOFINS, valor, aliquotas.Cofins,
                                                 semReceita, kAliquotaCofinsSubstituicao);
    const QString taxas = m_textoDasTaxasC.Texto(tPis.Aliquota, tCofins.Aliquota, [](double p, double c) -> QString {
        return QString::number(p) % QLatin1Char('|') % QString::number(c);
    });
    const QString chave = prod.CFOP % numero % QLatin1Char('|') % taxas % QLatin1Char('|') % pis % cofins;
    const bool nfce = NFe.Ide.modelo == 65;
    const TLargurasGrupo& largura = nfce ? kLargurasC175 : kLargurasC170;
    TGruposEmitidos& grupos = *m_gruposEmitidos;
    int g = grupos.PorChave.value(chave, -1);
    if (g < 0) {
        g = static_cast<int>(grupos.Grupos.size());
        TGrupoEmitido& novo = grupos.Grupos.emplace_back();
        novo.Chave = chave.left(largura.Chave);
        if (!grupos.PorChave.contains(novo.Chave))
            grupos.PorChave.insert(novo.Chave, g);
    }
    TGrupoEmitido& grupo = grupos.Grupos[static_cast<std::size_t>(g)];
    grupo.Cfop = prod.CFOP.left(largura.Cfop);
    if (const auto p = PosicaoDoCodigo(grupos.PosicoesPis, imp.PIS.CST, pis))
        grupo.CstPis = p;
    if (const auto p = PosicaoDoCodigo(grupos.PosicoesCofins, imp.COFINS.CST, cofins))
        grupo.CstCofins = p;
    grupo.VlBcPis = Soma(grupo.VlBcPis, tPis.Base);
    grupo.VlBcCofins = Soma(grupo.VlBcCofins, tCofins.Base);
    grupo.Valor = Soma(grupo.Valor, valor);
    grupo.Conta = ContaDoRegistro().left(largura.Conta);
    grupo.AliqPis = tPis.Aliquota;
    grupo.AliqCofins = tCofins.Aliquota;
    if (nfce) {
        grupo.InfoCompl = numero.left(largura.InfoCompl);
    } else {
        grupo.CodigoItem = lido.Codigo.left(largura.CodigoItem);
        grupo.Qtd += prod.qCom.toDouble();
    }
}

void TGeracaoPisCofins::EscreveGruposEmitidos(const nfe::TNFe& NFe) {
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    const bool nfce = NFe.Ide.modelo == 65;
    const std::vector<TGrupoEmitido>& grupos = m_gruposEmitidos->Grupos;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        const TGrupoEmitido& grupo = grupos[g];
        // A group's line: its contribution on the summed base, and its
        // receipt added up for block M unless its items bear no receipt.
        const double valor = grupo.Valor;
        const contrib::TCstPis cstPis = CstPisDaPosicao(PosicaoDoGrupo(grupo, grupo.CstPis));
        const contrib::TCstCofins cstCofins = CstCofinsDaPosicao(PosicaoDoGrupo(grupo, grupo.CstCofins));
        const QString pis = contrib::CstPisToStr(cstPis);
        const QString cofins = contrib::CstCofinsToStr(cstCofins);
        const TTributoLinha tPis = TributoLinha(pis, grupo.VlBcPis, grupo.AliqPis);
        const TTributoLinha tCofins = TributoLinha(cofins, grupo.VlBcCofins, grupo.AliqCofins);
        const QString& cfop = grupo.Cfop;
        if (!ItemSemReceita(NFe, cfop)) {
            const bool exportacao = cfop.startsWith(QLatin1Char('7'));
            ApuracaoDetalhada.Pis.SomaReceita(pis, tPis, valor, {}, exportacao);
            ApuracaoDetalhada.Cofins.SomaReceita(cofins, tCofins, valor, {}, exportacao);
        }
        if (nfce) {
            contrib::TRegistroC175* C175 = bloco.RegistroC175New();
            PreencheTributos(*C175, cstPis, cstCofins, tPis, tCofins, grupo.Conta);
            C175->CFOP = cfop;
            C175->VL_OPR = Numero(Valor(valor));
            C175->ALIQ_PIS = Numero(Valor(tPis.Aliquota));
            C175->ALIQ_COFINS = Numero(Valor(tCofins.Aliquota));
            C175->INFO_COMPL = grupo.InfoCompl;
        } else {
            contrib::TRegistroC170* C170 = bloco.RegistroC170New();
            PreencheTributos(*C170, cstPis, cstCofins, tPis, tCofins, grupo.Conta);
            C170->NUM_ITEM = QString::number(g + 1);
            C170->COD_ITEM = grupo.CodigoItem;
            C170->CFOP = cfop;
            C170->VL_ITEM = Valor(valor);
            C170->QTD = grupo.Qtd;
            C170->ALIQ_PIS_PERC = Numero(Valor(tPis.Aliquota));
            C170->ALIQ_COFINS_PERC = Numero(Valor(tCofins.Aliquota));
        }
    }
}

void TGeracaoPisCofins::Gera_Vendas_Por_Item() {
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    // Only authorised documents are sales: a cancelled or denied NF-e sold nothing.
    MostraProgressoDe([](const TDocumentoLido& d) { return d.Venda; });
    for (const TDocumentoLido& d : m_documentos) {
        if (!d.Venda)
            continue;
        for (const TNFeLida& NFe : d.NotasFiscais()) {
            for (const TItemLido& prod : NFe.Itens) {
                m_acomp->ProcessaEventos();
                if (CfopDeCupomFiscal(prod.CFOP))
                    continue; // sold by its NFC-e
                // the consolidation repeats the documents' items: block M does not add them again
                const double valor = (prod.vProd - prod.vDesc).toDouble();
                const TTributoLinha tPis = TributoEmitido(prod.CodigoPis, prod.vBCPis, prod.pPIS, valor, aliquotas.Pis,
                                                          prod.SemReceita, kAliquotaPisSubstituicao);
                const TTributoLinha tCofins =
                    TributoEmitido(prod.CodigoCofins, prod.vBCCofins, prod.pCOFINS, valor, aliquotas.Cofins,
                                   prod.SemReceita, kAliquotaCofinsSubstituicao);
                contrib::TRegistroC180* C180 = bloco.RegistroC180New();
                C180->COD_MOD = QStringLiteral("55");
                C180->DT_DOC_INI = m_dtIni;
                C180->DT_DOC_FIN = m_dtFin;
                C180->COD_ITEM = prod.Codigo;
                C180->COD_NCM = prod.NCM;
                C180->VL_TOT_ITEM = prod.vProd;
                // the codes of the NF-e and of the file list the same codes in the same order
                contrib::TRegistroC181* C181 = bloco.RegistroC181New();
                C181->CST_PIS = static_cast<contrib::TCstPis>(static_cast<int>(prod.CstPis));
                PreencheVenda(*C181, prod);
                C181->VL_BC_PIS = Numero(Valor(tPis.Base));
                C181->ALIQ_PIS = Numero(Valor(tPis.Aliquota));
                C181->VL_PIS = Numero(Valor(tPis.Valor));
                C181->COD_CTA = ContaDoRegistro();
                contrib::TRegistroC185* C185 = bloco.RegistroC185New();
                C185->CST_COFINS = static_cast<contrib::TCstCofins>(static_cast<int>(prod.CstCofins));
                PreencheVenda(*C185, prod);
                C185->VL_BC_COFINS = Numero(Valor(tCofins.Base));
                C185->ALIQ_COFINS = Numero(Valor(tCofins.Aliquota));
                C185->VL_COFINS = Numero(Valor(tCofins.Valor));
                C185->COD_CTA = ContaDoRegistro();
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
}

void TGeracaoPisCofins::Gera_Compras_Por_Item(const TConversoesBlocoC& conversoes) {
    CdsItensSped.EmptyDataSet();
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    if (!aliquotas.NaoCumulativo)
        return;
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    // Only authorised documents are purchases (the import stores no other received one).
    MostraProgressoDe([](const TDocumentoLido& d) { return d.Compra; });
    // Under a product, one C191 and one C195 per supplier, code, CFOP and rate, each with its own sums.
    QHash<QString, TComprasDoProduto> comprasPis, comprasCofins;
    const auto coluna = [&](const char* nome) { return CdsItensSped.IndiceColuna(QString::fromLatin1(nome)); };
    const int cItem = coluna("COD_ITEM"), cModelo = coluna("COD_MOD"), cInicio = coluna("DT_REF_INI"),
              cFim = coluna("DT_REF_FIN"), cNcm = coluna("COD_NCM"), cTotal = coluna("VL_TOT_ITEM");
    const QString modelo = QStringLiteral("55");
    TTextoDoNumero<int> textoCfop;
    TTextoDoNumero<double> textoAliqPis, textoAliqCofins;
    for (const TDocumentoLido& d : m_documentos) {
        if (!d.Compra)
            continue;
        for (const TNFeLida& NFe : d.NotasFiscais()) {
            if (NFe.Emitente == m_loja.CNPJ_COMPLETO)
                continue; // an entry the store issued itself is no purchase
            for (const TItemLido& prod : NFe.Itens) {
                m_acomp->ProcessaEventos();
                const QString convertido = conversoes.Cfop.Valor(prod.CFOP);
                bool numerico = false;
                const int cfop = convertido.toInt(&numerico);
                if (!numerico) {
                    m_semConversao.Registra(prod.CFOP, prod.nItem, NFe.Identificacao(), NFe.Emitente);
                    continue;
                }
                const bool especial = CfopEspecial(convertido);
                const QString& item = prod.Codigo;
                int linha = CdsItensSped.Locate(item);
                if (linha < 0) {
                    linha = CdsItensSped.Append();
                    CdsItensSped.SetValue(linha, cItem, item);
                    CdsItensSped.SetValue(linha, cModelo, modelo);
                    CdsItensSped.SetValue(linha, cInicio, m_opcoes.Inicio);
                    CdsItensSped.SetValue(linha, cFim, m_opcoes.Final);
                }
                CdsItensSped.SetValueIfChanged(linha, cNcm, prod.NCM);
                const double valor = (prod.vProd - prod.vDesc).toDouble();
                AdicionaColuna(CdsItensSped, linha, cTotal, valor);
                // purchases only exist for the non-cumulative store
                QString cstPis =
                    especial ? QStringLiteral("99") : CodigoRecebido(conversoes.CstPis.Valor(prod.CodigoPis), true);
                QString cstCofins = especial ? QStringLiteral("99")
                                             : CodigoRecebido(conversoes.CstCofins.Valor(prod.CodigoCofins), true);
                Currency basePis = prod.BaseCredito;
                Currency baseCofins = prod.BaseCredito;
                // a customer's sale return: the line its C170 got
                if (const auto dev = m_devolucoesDeClientes.isEmpty()
                                         ? m_devolucoesDeClientes.cend()
                                         : m_devolucoesDeClientes.constFind(NFe.Chave % QLatin1Char('|') %
                                                                            QString::number(prod.nItem));
                    dev != m_devolucoesDeClientes.cend()) {
                    cstPis = dev->CstPis;
                    cstCofins = dev->CstCofins;
                    basePis = dev->BasePis;
                    baseCofins = dev->BaseCofins;
                }
                const TTributoLinha tPis = TributoRecebido(cstPis, basePis, aliquotas.Pis);
                const TTributoLinha tCofins = TributoRecebido(cstCofins, baseCofins, aliquotas.Cofins);
                // the items' value as C170 has it (vProd), the discount apart
                const double vProd = prod.vProd.toDouble();
                const QString& cfopTexto = textoCfop.Texto(cfop);
                SomaCompra(comprasPis[item].Grupo(NFe.Emitente, cstPis, cfop, cfopTexto, tPis.Aliquota,
                                                  textoAliqPis.Texto(tPis.Aliquota)),
                           vProd, prod.vDesc.toDouble(), tPis.Base, ContaDoRegistro());
                SomaCompra(comprasCofins[item].Grupo(NFe.Emitente, cstCofins, cfop, cfopTexto, tCofins.Aliquota,
                                                     textoAliqCofins.Texto(tCofins.Aliquota)),
                           vProd, prod.vDesc.toDouble(), tCofins.Base, ContaDoRegistro());
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
    if (!m_semConversao.Vazio())
        throw EDocumentoGeracao(m_semConversao.Mensagem());

    for (int linha = 0; linha < CdsItensSped.RecordCount(); ++linha) {
        m_acomp->ProcessaEventos();
        const QString item = CdsItensSped.AsString(linha, cItem);
        contrib::TRegistroC190* C190 = bloco.RegistroC190New();
        C190->COD_MOD = CdsItensSped.AsString(linha, cModelo);
        C190->DT_REF_INI = m_dtIni;
        C190->DT_REF_FIN = m_dtFin;
        C190->COD_ITEM = item;
        C190->COD_NCM = CdsItensSped.AsString(linha, cNcm);
        C190->VL_TOT_ITEM = Valor(CdsItensSped.AsFloat(linha, cTotal));
        for (const TCompra& g : comprasPis[item].Grupos()) {
            const TTributoLinha t = TributoLinha(g.CST, g.VL_BC, g.ALIQ);
            contrib::TRegistroC191* C191 = bloco.RegistroC191New();
            PreencheCompra(*C191, g);
            C191->CST_PIS = CstPisDoCodigo(g.CST);
            C191->VL_BC_PIS = Numero(Valor(t.Base));
            C191->ALIQ_PIS = Numero(Valor(t.Aliquota));
            C191->VL_PIS = Numero(Valor(t.Valor));
            C191->COD_CTA = g.COD_CTA;
        }
        for (const TCompra& g : comprasCofins[item].Grupos()) {
            const TTributoLinha t = TributoLinha(g.CST, g.VL_BC, g.ALIQ);
            contrib::TRegistroC195* C195 = bloco.RegistroC195New();
            PreencheCompra(*C195, g);
            C195->CST_COFINS = CstCofinsDoCodigo(g.CST);
            C195->VL_BC_COFINS = Numero(Valor(t.Base));
            C195->ALIQ_COFINS = Numero(Valor(t.Aliquota));
            C195->VL_COFINS = Valor(t.Valor);
            C195->COD_CTA = g.COD_CTA;
        }
    }
}

} // namespace pis_cofins
