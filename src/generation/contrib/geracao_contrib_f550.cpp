// The groups of the month's issued documents that blocks F and 1 write: one
// per PIS code, COFINS code, model and CFOP (block F also per stated rate,
// block 1 per series), one for the taxed NFS-e and one for the NFS-e of
// exports of services. Only authorised documents are receipts, and of them
// only the items that bear revenue.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "nfe/nfe_conversao.h"

namespace pis_cofins {

namespace {

const QString kChaveNFSe = QStringLiteral("ID9885");
const QString kChaveExportacaoNFSe = QStringLiteral("ID9885|08");
const QString kInfoNFSe = QStringLiteral("Nota de Prestação de Serviço");
const QString kModeloNFSe = QStringLiteral("98");

} // namespace

// The columns of CdsF550, found once.
struct TGeracaoPisCofins::TColunasF550 {
    explicit TColunasF550(const platform::TWorkTable& t)
        : CST_PIS(t.IndiceColuna(QStringLiteral("vCST_PIS"))),
          CST_COFINS(t.IndiceColuna(QStringLiteral("vCST_COFINS"))),
          VL_BC_COFINS(t.IndiceColuna(QStringLiteral("vVL_BC_COFINS"))),
          VL_BC_PIS(t.IndiceColuna(QStringLiteral("vVL_BC_PIS"))),
          ALIQ_COFINS(t.IndiceColuna(QStringLiteral("vALIQ_COFINS"))),
          ALIQ_PIS(t.IndiceColuna(QStringLiteral("vALIQ_PIS"))), COD_MOD(t.IndiceColuna(QStringLiteral("vCOD_MOD"))),
          CFOP(t.IndiceColuna(QStringLiteral("vCFOP"))), COD_CTA(t.IndiceColuna(QStringLiteral("vCOD_CTA"))),
          INFO_COMPL(t.IndiceColuna(QStringLiteral("vINFO_COMPL"))), CHAVE(t.IndiceColuna(QStringLiteral("vCHAVE"))),
          VL_REC_COMP(t.IndiceColuna(QStringLiteral("vVL_VL_REC_COMP"))),
          SERIE(t.IndiceColuna(QStringLiteral("vSERIE"))), QTD(t.IndiceColuna(QStringLiteral("vQTD"))),
          NrNota(t.IndiceColuna(QStringLiteral("vNrNota"))), VL_DESC(t.IndiceColuna(QStringLiteral("vVL_DESC"))),
          EXPORTACAO(t.IndiceColuna(QStringLiteral("vEXPORTACAO"))) {}
    int CST_PIS, CST_COFINS, VL_BC_COFINS, VL_BC_PIS, ALIQ_COFINS, ALIQ_PIS, COD_MOD, CFOP, COD_CTA, INFO_COMPL, CHAVE,
        VL_REC_COMP, SERIE, QTD, NrNota, VL_DESC, EXPORTACAO;
};

void TGeracaoPisCofins::AgrupaDocumentosEmitidos() {
    CdsF550.EmptyDataSet();
    Cds1900.EmptyDataSet();
    MostraProgressoDe([](const TDocumentoLido& d) { return d.Emitida; });

    // The columns a group's row takes from its last item or NFS-e.
    struct TDoItem {
        int posPis = 0;
        int posCofins = 0;
        QString modelo;
        int cfop = 0;
        QString info;
        double aliqPis = 0;
        double aliqCofins = 0;
        bool exportacao = false;
        int serie = 0; // block 1's only
    };
    // What one item or NFS-e adds to its group.
    struct TParcela {
        QString chave;
        TDoItem item;
        double receita = 0;
        double desconto = 0;
        double base = 0;
        bool semBase = false;
        std::optional<int> numero; // none for an NFS-e: each one is a document
    };
    // both tables have the same columns
    const TColunasF550 c(CdsF550);
    // A group as its items leave its row. The groups are summed here and
    // written to their table once, after the last document, in the order
    // they first appear: every column ends as the table's own steps left
    // it, item after item (an amount summed with Soma, the others as the
    // last item set them), and a key is found as Locate finds it (as stored,
    // cut to the column's width).
    struct TGrupo {
        QString chave;
        TDoItem ultimo;
        double receita = 0;
        double desconto = 0;
        double basePis = 0;
        double baseCofins = 0;
        int qtd = 0;
        std::optional<int> numero;
    };
    struct TGrupos {
        std::vector<TGrupo> linhas;
        QHash<QString, int> porChave;
    };
    TGrupos gruposF, grupos1;
    const int larguraChave = CdsF550.Coluna(c.CHAVE).Largura;
    // Every row gets its code positions with each item it takes, and an
    // unmapped code stops the run, so no group is left with a position unset
    // (0 would read as "01").
    const auto grava = [&](TAgrupamentoF550 uso, const TParcela& p) {
        const bool bloco1 = uso == TAgrupamentoF550::Bloco1;
        TGrupos& grupos = bloco1 ? grupos1 : gruposF;
        int linha = p.chave.size() <= larguraChave ? grupos.porChave.value(p.chave, -1) : -1;
        const bool nova = linha < 0;
        if (nova) {
            linha = static_cast<int>(grupos.linhas.size());
            grupos.linhas.emplace_back().chave = p.chave;
            const QString guardada = p.chave.left(larguraChave);
            if (!guardada.isEmpty() && !grupos.porChave.contains(guardada))
                grupos.porChave.insert(guardada, linha);
        }
        TGrupo& g = grupos.linhas[static_cast<std::size_t>(linha)];
        g.ultimo = p.item;
        const auto soma = [&](double& total, double valor) { total = nova ? valor : Soma(total, valor); };
        soma(g.receita, p.receita);
        if (p.semBase) {
            g.desconto = g.basePis = g.baseCofins = 0.0;
        } else {
            soma(g.desconto, p.desconto);
            soma(g.basePis, p.base);
            soma(g.baseCofins, p.base);
        }
        if (!bloco1)
            return;
        if (!p.numero || nova || g.numero.value_or(0) != *p.numero)
            ++g.qtd;
        if (p.numero)
            g.numero = p.numero;
    };
    const auto escreve = [&](const TGrupos& grupos, platform::TWorkTable& t, bool bloco1) {
        for (const TGrupo& g : grupos.linhas) {
            const int linha = t.Append();
            t.SetValue(linha, c.CHAVE, g.chave);
            const TDoItem& u = g.ultimo;
            t.SetValue(linha, c.CST_PIS, u.posPis);
            t.SetValue(linha, c.CST_COFINS, u.posCofins);
            t.SetValue(linha, c.COD_MOD, u.modelo);
            t.SetValue(linha, c.CFOP, u.cfop);
            t.SetValue(linha, c.COD_CTA, QString());
            t.SetValue(linha, c.INFO_COMPL, u.info);
            t.SetValue(linha, c.ALIQ_PIS, u.aliqPis);
            t.SetValue(linha, c.ALIQ_COFINS, u.aliqCofins);
            t.SetValue(linha, c.EXPORTACAO, u.exportacao ? 1 : 0);
            t.SetValue(linha, c.VL_REC_COMP, g.receita);
            t.SetValue(linha, c.VL_DESC, g.desconto);
            t.SetValue(linha, c.VL_BC_PIS, g.basePis);
            t.SetValue(linha, c.VL_BC_COFINS, g.baseCofins);
            if (!bloco1)
                continue;
            t.SetValue(linha, c.SERIE, u.serie);
            t.SetValue(linha, c.QTD, g.qtd);
            if (g.numero)
                t.SetValue(linha, c.NrNota, *g.numero);
        }
    };

    const auto posicao = [](const char* codigo) {
        return *PosicaoCst(QString::fromLatin1(codigo), CodigosMapeadosF550());
    };
    const QString infoNFe = QStringLiteral("Nota Fiscal de Venda / Devolução");
    TTextoDasTaxas taxas;
    // The rate F550 states: code 02 the document's own; any other code with
    // a base the basic cumulative rate; code 05 the rate of substitution and
    // any other code without a base the document's, on a base of zero.
    const auto aliquota = [](const QString& cst, const platform::Currency& doDocumento, double basica,
                             double substituicao) {
        if (cst == QLatin1String("05"))
            return substituicao;
        return cst == QLatin1String("02") || CodigoSemBase(cst) ? doDocumento.toDouble() : basica;
    };
    for (const TDocumentoLido& d : m_documentos) {
        if (!d.Emitida)
            continue;
        m_acomp->ProcessaEventos();
        if (d.Servico) {
            // The service value is the receipt; only the unconditional
            // discount lowers the base. An export of services has its own
            // group of code "08", without a base.
            const TReceitaNFSe& r = d.NotaServico().Receita;
            TParcela p;
            p.item.modelo = kModeloNFSe;
            p.item.info = kInfoNFSe;
            p.receita = r.Servicos;
            p.item.exportacao = r.Exportacao;
            if (r.Exportacao) {
                p.chave = kChaveExportacaoNFSe;
                p.item.posPis = p.item.posCofins = posicao("08");
                p.semBase = true;
            } else {
                p.chave = kChaveNFSe;
                p.item.posPis = p.item.posCofins = posicao("01");
                p.item.aliqPis = AliquotaPis;
                p.item.aliqCofins = AliquotaCofins;
                p.desconto = r.DescontoIncondicionado;
                p.base = r.Base;
            }
            grava(TAgrupamentoF550::BlocoF, p);
            grava(TAgrupamentoF550::Bloco1, p);
            m_acomp->AvancaProgresso();
            continue;
        }
        for (const TNFeLida& NFe : d.NotasFiscais()) {
            const QString modelo = QString::number(NFe.Modelo);
            for (const TItemLido& item : NFe.Itens) {
                m_acomp->ProcessaEventos();
                if (item.SemReceita)
                    continue;
                const QString& pis = item.CodigoPis;
                const QString& cofins = item.CodigoCofins;
                const std::optional<int> posPis = PosicaoCst(pis, CodigosMapeadosF550());
                const std::optional<int> posCofins = PosicaoCst(cofins, CodigosMapeadosF550());
                if (!posPis || !posCofins) {
                    const bool dePis = !posPis;
                    throw EDocumentoGeracao(
                        QStringLiteral("Documento %1, item %2 (%3 - %4): o CST %5 \"%6\" não é de receita que o "
                                       "arquivo agrupe (aceitos: %7). Corrija o CST do item e gere o arquivo "
                                       "novamente.")
                            .arg(NFe.Identificacao(), QString::number(item.nItem), item.cProd, item.xProd.trimmed(),
                                 dePis ? QStringLiteral("do PIS") : QStringLiteral("da COFINS"), dePis ? pis : cofins,
                                 CodigosMapeadosF550().join(QStringLiteral(", "))));
                }
                const QString cfop = item.CFOP.trimmed();
                TParcela p;
                p.item.aliqPis = aliquota(pis, item.pPIS, AliquotaPis, kAliquotaPisSubstituicao);
                p.item.aliqCofins = aliquota(cofins, item.pCOFINS, AliquotaCofins, kAliquotaCofinsSubstituicao);
                const QString grupo = pis + cofins + modelo + cfop;
                p.item.posPis = *posPis;
                p.item.posCofins = *posCofins;
                p.item.modelo = modelo;
                p.item.cfop = cfop.toInt();
                p.item.info = infoNFe;
                p.receita = p.base = (item.vProd - item.vDesc).toDouble();
                p.item.serie = NFe.Serie;
                p.numero = NFe.Numero;
                // block F's group also by rate, its codes without a base on none
                p.chave = grupo + taxas.Texto(p.item.aliqPis, p.item.aliqCofins, [](double pis, double cofins) {
                    return QStringLiteral("|%1|%2").arg(pis).arg(cofins);
                });
                p.semBase = CodigoSemBase(pis) || CodigoSemBase(cofins);
                grava(TAgrupamentoF550::BlocoF, p);
                // block 1's also by series
                p.chave = grupo + QStringLiteral("|") + QString::number(NFe.Serie);
                p.semBase = false;
                grava(TAgrupamentoF550::Bloco1, p);
            }
        }
        m_acomp->AvancaProgresso();
    }
    escreve(gruposF, CdsF550, false);
    escreve(grupos1, Cds1900, true);
    m_acomp->EscondeProgresso();
}

TGeracaoPisCofins::TGrupoF550 TGeracaoPisCofins::GrupoF550(const platform::TWorkTable& t, int linha) const {
    const TColunasF550 c(t);
    TGrupoF550 g;
    g.CST_PIS = CstPisDaPosicao(t.Value(linha, c.CST_PIS).toInt());
    g.CST_COFINS = CstCofinsDaPosicao(t.Value(linha, c.CST_COFINS).toInt());
    g.VL_REC_COMP = t.AsFloat(linha, c.VL_REC_COMP);
    g.VL_DESC = t.AsFloat(linha, c.VL_DESC);
    g.VL_BC_PIS = t.AsFloat(linha, c.VL_BC_PIS);
    g.VL_BC_COFINS = t.AsFloat(linha, c.VL_BC_COFINS);
    g.ALIQ_PIS = t.AsFloat(linha, c.ALIQ_PIS);
    g.ALIQ_COFINS = t.AsFloat(linha, c.ALIQ_COFINS);
    g.COD_MOD = t.AsString(linha, c.COD_MOD);
    g.CFOP = t.Value(linha, c.CFOP).toInt();
    g.COD_CTA = t.AsString(linha, c.COD_CTA);
    g.INFO_COMPL = t.AsString(linha, c.INFO_COMPL);
    g.SERIE = t.Value(linha, c.SERIE).toInt();
    g.QTD = t.Value(linha, c.QTD).toInt();
    g.EXPORTACAO = t.Value(linha, c.EXPORTACAO).toInt() != 0;
    return g;
}

} // namespace pis_cofins
