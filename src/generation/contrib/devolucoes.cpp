// The returns of sales to the company's stores and what each leaves of its
// sale's bases: which sale a returned item answers and how its sale was
// taxed, the share of the sale's base it takes, and the draws of the
// returns of the run (those of earlier periods first) on what the sales
// have left, so that no sale is credited back more than it was taxed.

#include "devolucoes.h"
#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "imports/tabelaimportada.h"
#include "nfe/chavexml.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "platform/consulta.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace pis_cofins {

using platform::Currency;

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kDenegada = QStringLiteral("DENEGADA");

} // namespace

// The entry CFOPs of a sale returned to the store.
bool CfopDevolucao(const QString& cfop) {
    static const QSet<QString> codigos{QStringLiteral("1201"), QStringLiteral("1202"), QStringLiteral("1410"),
                                       QStringLiteral("1411"), QStringLiteral("2201"), QStringLiteral("2202"),
                                       QStringLiteral("2410"), QStringLiteral("2411")};
    return codigos.contains(cfop.trimmed());
}

// An item of a sale return whose sale was taxed: its code (in the store's
// own return entry, or in the store's sale that a customer's return answers)
// is one of an operation with the right to a credit.
bool VendaTributada(const QString& codigo) {
    const int c = codigo.toInt();
    return codigo == QLatin1String("01") || codigo == QLatin1String("02") || (c >= 50 && c <= 56);
}

TDevolucaoDoItem DevolucaoDoItem(bool naoCumulativo, bool emitida, bool devolucaoDeVenda, const QString& cfop) {
    if (!naoCumulativo || !CfopDevolucao(cfop))
        return TDevolucaoDoItem::Nenhuma;
    if (emitida)
        return devolucaoDeVenda ? TDevolucaoDoItem::Propria : TDevolucaoDoItem::Nenhuma;
    return TDevolucaoDoItem::DoCliente;
}

TLinhaDevolucao LinhaDeDevolucao(bool pisTributado, bool cofinsTributado, const Currency& vProd,
                                 const Currency& vDesc) {
    return {pisTributado ? QStringLiteral("50") : QStringLiteral("98"),
            cofinsTributado ? QStringLiteral("50") : QStringLiteral("98"), vProd - vDesc, vProd - vDesc};
}

Currency BaseDevolvida(const Currency& baseVendida, const Currency& devolvido, const Currency& vendido,
                       const Currency& valorDevolvido) {
    Currency base = baseVendida;
    if (vendido > Currency())
        base = std::min(baseVendida, Currency::fromDouble(platform::RoundABNT(
                                         baseVendida.toDouble() * devolvido.toDouble() / vendido.toDouble(), 2)));
    return std::max(Currency(), std::min(base, valorDevolvido));
}

namespace {

// An item's own value: with freight, insurance and other costs, less its
// discount; the same measure for a returned item and for a sale's.
Currency ValorDoItem(const nfe::TDetCollectionItem& det) {
    const auto& p = det.Prod;
    return p.vProd + p.vFrete + p.vSeg + p.vOutro - p.vDesc;
}

// Two units that are one: the same text, whatever its case (C170 and 0190
// write a unit in capitals); an empty unit names none.
bool MesmaUnidade(const QString& a, const QString& b) {
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A GTIN that names a product: not empty, not "SEM GTIN".
bool GtinValido(const QString& gtin) {
    const QString g = gtin.trimmed();
    return !g.isEmpty() && g.compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) != 0;
}

// "3", "1,5"
QString TextoQuantidade(const Currency& q) {
    return QString::number(q.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "do item 1", "dos itens 1, 2"
QString DeItens(const QStringList& numeros) {
    return numeros.size() == 1 ? QStringLiteral("do item ") + numeros.front()
                               : QStringLiteral("dos itens ") + numeros.join(QStringLiteral(", "));
}

} // namespace

TSaldosDevolucoes::TSaldosDevolucoes(QSqlDatabase conexao, platform::TAcompanhamento& acompanhamento)
    : m_db(std::move(conexao)), m_acomp(acompanhamento) {}

void TSaldosDevolucoes::Inicia(const TEmpresaPisCofins& empresa, const QDate& inicio, const QDate& fim) {
    m_lojas.clear();
    for (const TLojaGeracaoPisCofins& l : empresa.Lojas)
        m_lojas.append({l.COD_LOJA, l.CNPJ_COMPLETO});
    m_tributacao = empresa.DaDeclaracao().TRIBUTACAO_COMPLETO;
    m_inicio = inicio;
    m_fim = fim;
    m_vendas.clear();
    m_saldosDasVendas.clear();
    m_creditosRetirados.clear();
}

QString TSaldosDevolucoes::CnpjDaLoja(int loja) const {
    for (const auto& [codigo, cnpj] : m_lojas)
        if (codigo == loja)
            return cnpj;
    return {};
}

QString TSaldosDevolucoes::FiltroLojas(QVariantMap& valores) const {
    QStringList parametros;
    for (qsizetype i = 0; i < m_lojas.size(); ++i) {
        parametros << QStringLiteral(":LOJA%1").arg(i);
        valores.insert(parametros.back(), m_lojas[i].first);
    }
    return QStringLiteral("Loja IN (") + parametros.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A return answers a sale of the store, and its credit follows that sale,
// as it was taxed: the customer's codes tell how the customer booked its own
// exit, not whether the store's sale was taxed (a customer's CST 49 would
// leave a taxed sale without its credit, its CST 01 would credit a sale
// that bore none), and the base reverses the sale's debit, not the return's
// value (a sale taxed on its value without the ICMS gets its credit on
// that). The sale is the store's issued NF-e of one of the return's
// referenced keys (refNFe), of any month. Otherwise nothing says the sale
// was taxed.
TSaldosDevolucoes::TVendaDevolvida TSaldosDevolucoes::VendaDevolvida(const nfe::TNFe& NFe,
                                                                     const nfe::TDetCollectionItem& det) {
    TVendaDevolvida r;
    QStringList chaves;
    for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
        const QString chave = NFe.Ide.NFref.GetItem(i)->refNFe.trimmed();
        if (!chave.isEmpty() && !chaves.contains(chave))
            chaves << chave;
    }
    if (chaves.isEmpty()) {
        r.Motivo = QStringLiteral("a NF-e não informa a chave (refNFe) da NF-e de venda que ela devolve");
        return r;
    }
    std::vector<TItemVendido> vendidos;
    QStringList anuladas;
    for (const QString& chave : std::as_const(chaves)) {
        const auto& venda = VendaArmazenada(chave);
        if (!venda)
            continue;
        if (venda->Autorizada)
            vendidos.insert(vendidos.end(), venda->Itens.begin(), venda->Itens.end());
        else
            anuladas << QStringLiteral("a NF-e de venda que ela devolve (chave %1) está %2")
                            .arg(chave, venda->Situacao == kDenegada ? QStringLiteral("denegada")
                                                                     : QStringLiteral("cancelada"));
    }
    const QString referidas = chaves.join(QStringLiteral(", "));
    if (vendidos.empty()) {
        if (!anuladas.isEmpty()) {
            // a cancelled or denied sale bore no debit: there is none to reverse
            r.Anulada = true;
            r.Motivo = anuladas.join(QStringLiteral("; ")) +
                       QStringLiteral(", e uma venda cancelada ou denegada não teve débito de PIS/COFINS a estornar");
            return r;
        }
        r.NaoImportada = true;
        r.Motivo = QStringLiteral("a NF-e de venda que ela devolve (chave %1) não está entre as NF-e de saída "
                                  "autorizadas importadas da loja")
                       .arg(referidas);
        return r;
    }
    const auto& prod = det.Prod;
    const QString cProd = prod.cProd.trimmed();
    const QString xProd = prod.xProd.trimmed();
    const QString gtin = prod.cEAN.trimmed();
    const QString ncm = prod.NCM.trimmed();
    const auto filtra = [&](const auto& igual) {
        std::vector<TItemVendido> achados;
        for (const TItemVendido& v : vendidos)
            if (igual(v))
                achados.push_back(v);
        return achados;
    };
    const auto mesmoCodigo = [&](const TItemVendido& v) { return v.cProd == cProd; };
    const auto mesmaDescricao = [&](const TItemVendido& v) { return v.xProd.compare(xProd, Qt::CaseInsensitive) == 0; };
    const auto tributado = [](const TItemVendido& v) {
        return std::pair{VendaTributada(v.CstPis), VendaTributada(v.CstCofins)};
    };
    // the items each criterion names, in their order
    const std::vector<TItemVendido> nomeados[] = {
        filtra(mesmoCodigo), filtra(mesmaDescricao),
        GtinValido(gtin) ? filtra([&](const TItemVendido& v) { return v.cEAN == gtin; }) : std::vector<TItemVendido>{},
        ncm.isEmpty() ? std::vector<TItemVendido>{} : filtra([&](const TItemVendido& v) { return v.NCM == ncm; })};
    // the one sale item that a criterion names
    for (const std::vector<TItemVendido>& unico : nomeados)
        if (unico.size() == 1) {
            r.Achada = true;
            std::tie(r.PisTributado, r.CofinsTributado) = tributado(unico.front());
            r.Itens = unico;
            return r;
        }
    // else the items of the first criterion that names several and, among
    // them, those of the return's unit price when it names some; when none
    // names any, the whole sale by value; taken together when they agree
    std::vector<TItemVendido> candidatos;
    for (const std::vector<TItemVendido>& varios : nomeados)
        if (candidatos.empty())
            candidatos = varios;
    if (candidatos.empty()) {
        candidatos = vendidos;
        r.PeloValor = true;
    } else {
        const QString unidade = prod.uCom.trimmed();
        const QString unidadeTributavel = prod.uTrib.trimmed();
        std::vector<TItemVendido> doPreco;
        for (const TItemVendido& v : candidatos)
            if (MesmaUnidade(v.uCom, unidade) ? v.vUnCom == prod.vUnCom
                                              : MesmaUnidade(v.uTrib, unidadeTributavel) && v.vUnTrib == prod.vUnTrib)
                doPreco.push_back(v);
        if (!doPreco.empty())
            candidatos = std::move(doPreco);
    }
    const auto decisao = tributado(candidatos.front());
    for (const TItemVendido& v : candidatos)
        if (tributado(v) != decisao) {
            r.Motivo = QStringLiteral("a NF-e de venda que ela devolve (chave %1) tem itens tributados e não "
                                      "tributados, e nem o código, a descrição, o GTIN ou o NCM do item dizem qual "
                                      "deles volta")
                           .arg(referidas);
            r.PeloValor = false;
            return r;
        }
    r.Achada = true;
    r.PisTributado = decisao.first;
    r.CofinsTributado = decisao.second;
    r.Itens = std::move(candidatos);
    return r;
}

TLinhaDevolucao TSaldosDevolucoes::LinhaDaVenda(const TVendaDevolvida& venda, const nfe::TDetCollectionItem& det,
                                                QString* acima) {
    if (acima)
        acima->clear();
    if (venda.Itens.empty())
        return LinhaDeDevolucao(false, false, det.Prod.vProd, det.Prod.vDesc);
    const auto& prod = det.Prod;
    const QString unidade = prod.uCom.trimmed();
    const QString unidadeTributavel = prod.uTrib.trimmed();
    TItemVendido vendidos;
    bool naUnidade = true;
    bool naUnidadeTributavel = true;
    for (const TItemVendido& v : venda.Itens) {
        vendidos.qCom += v.qCom;
        vendidos.qTrib += v.qTrib;
        vendidos.Valor += v.Valor;
        vendidos.BasePis += v.BasePis;
        vendidos.BaseCofins += v.BaseCofins;
        naUnidade = naUnidade && MesmaUnidade(v.uCom, unidade);
        naUnidadeTributavel = naUnidadeTributavel && MesmaUnidade(v.uTrib, unidadeTributavel);
    }
    // The returned share is measured alike on both sides: the quantity when
    // the return is in the sale items' unit, else the taxable quantity when
    // it is in their taxable unit, else the value.
    const Currency valor = ValorDoItem(det);
    Currency devolvido = valor;
    Currency vendido = vendidos.Valor;
    QString medida; // the unit of the quantities compared; empty: the values
    if (venda.PeloValor) {
        // the whole sale's value: its items may be different products
    } else if (naUnidade) {
        devolvido = prod.qCom;
        vendido = vendidos.qCom;
        medida = unidade;
    } else if (naUnidadeTributavel && vendidos.qTrib > Currency()) {
        devolvido = prod.qTrib;
        vendido = vendidos.qTrib;
        medida = unidadeTributavel;
    }
    const auto base = [&](bool tributado, const Currency& vendida) {
        return tributado ? BaseDevolvida(vendida, devolvido, vendido, valor) : Currency();
    };
    // a return of more than its sale sold gets the sale's base, no more
    if (acima && vendido > Currency() && devolvido > vendido && (venda.PisTributado || venda.CofinsTributado)) {
        const auto texto = [&](const Currency& v) {
            return medida.isEmpty() ? QStringLiteral("valor ") + geracao::TextoValor(v)
                                    : TextoQuantidade(v) + QLatin1Char(' ') + medida;
        };
        QStringList numeros, chaves;
        for (const TItemVendido& v : venda.Itens) {
            numeros << QString::number(v.nItem);
            if (!chaves.contains(v.Venda))
                chaves << v.Venda;
        }
        *acima = QStringLiteral("a devolução é de %1, mais do que a NF-e de venda que ela devolve (chave %2) vendeu "
                                "%3 (%4): o crédito foi limitado à base da venda, %5, e não estorna mais do que a "
                                "venda teve de débito. Confira a quantidade devolvida antes da transmissão.")
                     .arg(texto(devolvido), chaves.join(QStringLiteral(", ")), DeItens(numeros), texto(vendido),
                          geracao::TextoValor(venda.PisTributado ? vendidos.BasePis : vendidos.BaseCofins));
    }
    return {venda.PisTributado ? QStringLiteral("50") : QStringLiteral("98"),
            venda.CofinsTributado ? QStringLiteral("50") : QStringLiteral("98"),
            base(venda.PisTributado, vendidos.BasePis), base(venda.CofinsTributado, vendidos.BaseCofins)};
}

const std::optional<TSaldosDevolucoes::TVendaArmazenada>& TSaldosDevolucoes::VendaArmazenada(const QString& chave) {
    if (const auto it = m_vendas.constFind(chave); it != m_vendas.cend())
        return *it;
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_tributacao);
    std::optional<TVendaArmazenada> venda;
    for (const auto& [loja, cnpj] : m_lojas) {
        for (const importacao::TLinhaImportada& linha : importacao::TTabelaImportada(m_db).ProcuraChave(chave, loja)) {
            // its own list: the month's document being written stays loaded
            nfe::TNFeComponente componente;
            try {
                componente.NotasFiscais.LoadFromString(linha.XML.toUtf8(), false);
            } catch (const std::exception& e) {
                throw ETextoXmlIlegivel(
                    QStringLiteral("Documento %1: o XML armazenado não pôde ser lido (%2). Importe o "
                                   "XML do documento novamente.")
                        .arg(nfe::IdentificaDocumento(linha.Modelo, linha.Numero, linha.XML), geracao::CausaDoErro(e)));
            }
            for (int i = 0; i < componente.NotasFiscais.Count(); ++i) {
                const nfe::TNFe& NFe = componente.NotasFiscais.GetItem(i)->NFe;
                if (geracao::ChaveNFe(NFe) != chave || NFe.Emit.CNPJCPF != cnpj ||
                    NFe.Ide.tpNF != nfe::TpcnTipoNFe::tnSaida)
                    continue;
                if (linha.Situacao != kAutorizada) {
                    // a cancelled or denied row counts only while no authorised one is found
                    if (!venda)
                        venda = TVendaArmazenada{false, linha.Situacao, {}};
                    break;
                }
                venda = TVendaArmazenada{true, {}, {}};
                for (int j = 0; j < NFe.Det.Count(); ++j) {
                    const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(j);
                    const auto& prod = det.Prod;
                    const auto& imp = det.Imposto;
                    // the bases its lines were written with
                    const double valor = (prod.vProd - prod.vDesc).toDouble();
                    const bool semReceita = ItemSemReceita(NFe, prod.CFOP);
                    const QString pis = nfe::CSTPISToStr(imp.PIS.CST);
                    const QString cofins = nfe::CSTCOFINSToStr(imp.COFINS.CST);
                    const TTributoLinha tPis = TributoEmitido(pis, imp.PIS.vBC, imp.PIS.pPIS, valor, aliquotas.Pis,
                                                              semReceita, kAliquotaPisSubstituicao);
                    const TTributoLinha tCofins =
                        TributoEmitido(cofins, imp.COFINS.vBC, imp.COFINS.pCOFINS, valor, aliquotas.Cofins, semReceita,
                                       kAliquotaCofinsSubstituicao);
                    venda->Itens.push_back({prod.cProd.trimmed(), prod.xProd.trimmed(), prod.cEAN.trimmed(),
                                            prod.NCM.trimmed(), prod.uCom.trimmed(), prod.qCom, prod.uTrib.trimmed(),
                                            prod.qTrib, prod.vUnCom, prod.vUnTrib, ValorDoItem(det), pis, cofins,
                                            TGeracaoPisCofins::Valor(tPis.Base), TGeracaoPisCofins::Valor(tCofins.Base),
                                            chave, prod.nItem, NFe.Dest.CNPJCPF.trimmed()});
                }
                break;
            }
            if (venda && venda->Autorizada)
                break;
        }
        if (venda && venda->Autorizada)
            break;
    }
    return *m_vendas.insert(chave, std::move(venda));
}

namespace {

// Takes `pedido` (no more than they hold together) from the balances, each
// in proportion to what it holds, in cents, the cents left over from the
// first ones with room; returns what was taken.
Currency RetiraDosSaldos(const std::vector<Currency*>& saldos, const Currency& pedido) {
    std::int64_t total = 0;
    for (const Currency* s : saldos)
        total += s->raw();
    if (total <= 0)
        return Currency();
    const std::int64_t tirado = std::clamp<std::int64_t>(pedido.raw(), 0, total);
    std::vector<std::int64_t> partes;
    std::int64_t resto = tirado;
    for (const Currency* s : saldos) {
        const long double proporcional = static_cast<long double>(tirado) * s->raw() / total / 100;
        partes.push_back(std::min(s->raw(), static_cast<std::int64_t>(proporcional) * 100));
        resto -= partes.back();
    }
    for (std::size_t i = 0; i < saldos.size() && resto > 0; ++i) {
        const std::int64_t mais = std::min(resto, saldos[i]->raw() - partes[i]);
        partes[i] += mais;
        resto -= mais;
    }
    for (std::size_t i = 0; i < saldos.size(); ++i)
        *saldos[i] -= Currency::fromRaw(partes[i]);
    return Currency::fromRaw(tirado);
}

} // namespace

TSaldosDevolucoes::TRetiradaDevolucao TSaldosDevolucoes::Retirada(const nfe::TNFe& NFe, const QString& chave,
                                                                  const nfe::TDetCollectionItem& det,
                                                                  const TVendaDevolvida& venda, int linha,
                                                                  int posicao) {
    TRetiradaDevolucao r;
    r.Data = platform::QDateFromDateTime(NFe.Ide.dEmi);
    r.Linha = linha;
    r.Posicao = posicao;
    r.Chave = chave;
    r.nItem = det.Prod.nItem;
    r.Numero = QString::number(NFe.Ide.nNF);
    r.Venda = venda;
    r.Pedida = LinhaDaVenda(venda, det, &r.Acima);
    return r;
}

TSaldosDevolucoes::TCreditoRetirado TSaldosDevolucoes::Retira(const TRetiradaDevolucao& r, bool anterior) {
    const TVendaDevolvida& venda = r.Venda;
    TCreditoRetirado credito{r.Pedida, {}};
    TLinhaDevolucao& linha = credito.Linha;
    if (!r.Acima.isEmpty())
        credito.Avisos.append({QStringLiteral("acima do vendido"), r.Acima});
    // the balances of the items the return shares, each its base until a return takes some
    Currency basePis, baseCofins;
    QStringList itens;
    for (const TItemVendido& v : venda.Itens) {
        itens << v.Venda + QLatin1Char('|') + QString::number(v.nItem);
        if (!m_saldosDasVendas.contains(itens.back()))
            m_saldosDasVendas.insert(itens.back(), {v.BasePis, v.BaseCofins, {}, {}});
        basePis += v.BasePis;
        baseCofins += v.BaseCofins;
    }
    std::vector<TSaldoDaVenda*> saldos;
    for (const QString& item : std::as_const(itens))
        saldos.push_back(&m_saldosDasVendas[item]);
    // for PIS and COFINS each: what is left, or nothing when none is
    bool semSaldo = false;
    Currency baseEsgotada;
    const auto retira = [&](bool tributado, Currency TSaldoDaVenda::*tributo, QString& cst, Currency& base,
                            const Currency& vendida) {
        if (!tributado || base <= Currency())
            return;
        std::vector<Currency*> restos;
        for (TSaldoDaVenda* s : saldos)
            restos.push_back(&(s->*tributo));
        base = RetiraDosSaldos(restos, base);
        if (base.isZero()) {
            cst = QStringLiteral("98");
            semSaldo = true;
            baseEsgotada = vendida;
        }
    };
    std::vector<Currency> antes; // to know which items this return takes from
    for (const TSaldoDaVenda* s : saldos)
        antes.push_back(s->Pis + s->Cofins);
    retira(venda.PisTributado, &TSaldoDaVenda::Pis, linha.CstPis, linha.BasePis, basePis);
    retira(venda.CofinsTributado, &TSaldoDaVenda::Cofins, linha.CstCofins, linha.BaseCofins, baseCofins);
    if (semSaldo) {
        QStringList numeros, vendas, devolucoes, anteriores;
        for (std::size_t i = 0; i < saldos.size(); ++i) {
            const TItemVendido& v = venda.Itens[i];
            numeros << QString::number(v.nItem);
            if (!vendas.contains(v.Venda))
                vendas << v.Venda;
            for (const QString& d : std::as_const(saldos[i]->Devolucoes))
                if (!devolucoes.contains(d))
                    devolucoes << d;
            for (const QString& d : std::as_const(saldos[i]->Anteriores))
                if (!anteriores.contains(d))
                    anteriores << d;
        }
        QStringList aQuem;
        if (!anteriores.isEmpty())
            aQuem << (anteriores.size() == 1
                          ? QStringLiteral("à devolução %1, de um período anterior").arg(anteriores.front())
                          : QStringLiteral("às devoluções %1, de períodos anteriores")
                                .arg(anteriores.join(QStringLiteral(", "))));
        if (!devolucoes.isEmpty())
            aQuem << (devolucoes.size() == 1
                          ? QStringLiteral("à devolução %1, lida antes nesta geração").arg(devolucoes.front())
                          : QStringLiteral("às devoluções %1, lidas antes nesta geração")
                                .arg(devolucoes.join(QStringLiteral(", "))));
        credito.Avisos.append(
            {QStringLiteral("sem crédito"),
             QStringLiteral("a base %1 da NF-e de venda que ela devolve (chave %2), %3, já foi creditada %4, e a "
                            "devolução não estorna mais do que a venda teve de débito: o item foi escriturado com "
                            "CST 98, sem crédito. Confira se a devolução repete a anterior; se ela responde a outra "
                            "venda, o crédito precisa ser incluído no arquivo antes da transmissão.")
                 .arg(DeItens(numeros), vendas.join(QStringLiteral(", ")), geracao::TextoValor(baseEsgotada),
                      aQuem.join(QStringLiteral(" e ")))});
    }
    for (std::size_t i = 0; i < saldos.size(); ++i)
        if (saldos[i]->Pis + saldos[i]->Cofins != antes[i]) {
            if (anterior)
                saldos[i]->Anteriores << QStringLiteral("%1 (%2)").arg(r.Numero,
                                                                       r.Data.toString(QStringLiteral("dd/MM/yyyy")));
            else
                saldos[i]->Devolucoes << r.Numero;
        }
    return credito;
}

TSaldosDevolucoes::TCreditoRetirado TSaldosDevolucoes::Credito(const nfe::TNFe& NFe, const QString& chave,
                                                               const nfe::TDetCollectionItem& det,
                                                               const TVendaDevolvida& venda) {
    const auto retirados = m_creditosRetirados.find(chave + QLatin1Char('|') + QString::number(det.Prod.nItem));
    return retirados != m_creditosRetirados.end() && !retirados->isEmpty()
               ? retirados->takeFirst()
               : Retira(Retirada(NFe, chave, det, venda, 0, 0), false);
}

void TSaldosDevolucoes::LeRetiradas(QSqlQuery& q, const TCfopEntrada& cfopEntrada, QSet<int>& lidas,
                                    std::vector<TRetiradaDevolucao>& retiradas) {
    while (platform::ProximaLinha(q)) {
        m_acomp.ProcessaEventos();
        const int id = q.value(0).toInt();
        if (lidas.contains(id))
            continue;
        lidas.insert(id);
        const bool saida = q.value(1).toString() == QLatin1String("Saida");
        const QString cnpj = CnpjDaLoja(q.value(3).toInt());
        // its own list: the month's document being written stays loaded
        nfe::TNFeComponente componente;
        try {
            componente.NotasFiscais.LoadFromString(geracao::XmlEmBytes(q.value(2)), false);
        } catch (const std::exception& e) {
            if (platform::EhConexaoPerdida(e))
                throw;
            continue;
        }
        int posicao = 0;
        for (int i = 0; i < componente.NotasFiscais.Count(); ++i) {
            const nfe::TNFe& NFe = componente.NotasFiscais.GetItem(i)->NFe;
            // as block C tells them
            const bool emitida = saida || NFe.Emit.CNPJCPF == cnpj;
            const bool devolucaoDeVenda = emitida && NFe.Ide.finNFe == nfe::TpcnFinalidadeNFe::fnDevolucao;
            for (int j = 0; j < NFe.Det.Count(); ++j) {
                const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(j);
                const QString cfop = emitida ? det.Prod.CFOP : cfopEntrada(det.Prod.CFOP);
                if (DevolucaoDoItem(true, emitida, devolucaoDeVenda, cfop) == TDevolucaoDoItem::Nenhuma)
                    continue;
                const TVendaDevolvida venda = VendaDevolvida(NFe, det);
                if (venda.Achada)
                    retiradas.push_back(Retirada(NFe, geracao::ChaveNFe(NFe), det, venda, id, posicao++));
            }
        }
    }
}

void TSaldosDevolucoes::RetiraDevolucoes(const TCfopEntrada& cfopEntrada) {
    m_creditosRetirados.clear();
    if (!AliquotasDoRegime(m_tributacao).NaoCumulativo)
        return;
    const QString tabela = QStringLiteral("sped_nfe_nfce_nfse_importada");
    // a database whose table was not brought up to the column yet is looked up by its XML
    const bool comReferencias = platform::TemColuna(m_db, tabela, QStringLiteral("Referencias"));
    const QString linhas = QStringLiteral("SELECT ID, Origem, XML, Loja FROM ") + tabela +
                           QStringLiteral(" WHERE Modelo <> :SERVICO AND Situacao = :AUTORIZADA AND ");
    const QVariantMap autorizadas{{QStringLiteral(":SERVICO"), QStringLiteral("98")},
                                  {QStringLiteral(":AUTORIZADA"), kAutorizada}};
    QSet<int> lidas;
    // the period's rows that name some NF-e (or are not known not to)
    std::vector<TRetiradaDevolucao> doPeriodo;
    {
        QVariantMap valores = autorizadas;
        const QString lojas = FiltroLojas(valores);
        valores.insert(QStringLiteral(":INI"), geracao::TextoData(m_inicio));
        valores.insert(QStringLiteral(":FIM"), geracao::TextoData(m_fim));
        QSqlQuery q = platform::AbreConsulta(
            m_db,
            linhas + geracao::FiltroPeriodoEmissao() + QStringLiteral(" AND ") + lojas +
                (comReferencias ? QStringLiteral(" AND (Referencias IS NULL OR Referencias <> '')") : QString()) +
                QStringLiteral(" ORDER BY ID"),
            valores);
        LeRetiradas(q, cfopEntrada, lidas, doPeriodo);
    }
    // the earlier rows that name a sale drawn on, and then the sales those
    // draw on, a few dozen sales to a statement
    std::vector<TRetiradaDevolucao> anteriores;
    QStringList aProcurar;
    QSet<QString> procuradas;
    const auto procura = [&](const TRetiradaDevolucao& r) {
        for (const TItemVendido& v : r.Venda.Itens)
            if (!procuradas.contains(v.Venda)) {
                procuradas.insert(v.Venda);
                aProcurar << v.Venda;
            }
    };
    for (const TRetiradaDevolucao& r : doPeriodo)
        procura(r);
    constexpr int kVendasPorConsulta = 40;
    while (!aProcurar.isEmpty()) {
        const QStringList vendas = aProcurar.mid(0, kVendasPorConsulta);
        aProcurar.remove(0, vendas.size());
        QVariantMap valores = autorizadas;
        const QString lojas = FiltroLojas(valores);
        valores.insert(QStringLiteral(":INI"), geracao::TextoData(m_inicio));
        // any of the sales, in the column (when there is one) or in the XML of a row without it
        const auto algumaEm = [&](const QString& coluna, const QString& nome) {
            QStringList condicoes;
            for (int i = 0; i < vendas.size(); ++i) {
                const QString parametro = QStringLiteral(":%1%2").arg(nome).arg(i);
                const geracao::TCondicaoTexto c = geracao::ColunaContem(m_db, coluna, parametro, vendas[i]);
                condicoes << c.Sql;
                valores.insert(parametro, c.Valor);
            }
            return QStringLiteral("(") + condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        };
        QString referida = algumaEm(QStringLiteral("XML"), QStringLiteral("XML"));
        if (comReferencias)
            referida = QStringLiteral("(") + algumaEm(QStringLiteral("Referencias"), QStringLiteral("REFERENCIA")) +
                       QStringLiteral(" OR (Referencias IS NULL AND ") + referida + QStringLiteral("))");
        QSqlQuery q = platform::AbreConsulta(m_db,
                                             linhas + lojas +
                                                 QStringLiteral(" AND CAST(Data_Emissao AS DATE) < "
                                                                "CAST(:INI AS DATE) AND ") +
                                                 referida + QStringLiteral(" ORDER BY ID"),
                                             valores);
        const std::size_t lidasAntes = anteriores.size();
        LeRetiradas(q, cfopEntrada, lidas, anteriores);
        for (std::size_t i = lidasAntes; i < anteriores.size(); ++i)
            procura(anteriores[i]);
    }
    const auto ordem = [](const TRetiradaDevolucao& a, const TRetiradaDevolucao& b) {
        return std::tie(a.Data, a.Linha, a.Posicao) < std::tie(b.Data, b.Linha, b.Posicao);
    };
    std::sort(anteriores.begin(), anteriores.end(), ordem);
    for (const TRetiradaDevolucao& r : anteriores)
        Retira(r, true);
    std::sort(doPeriodo.begin(), doPeriodo.end(), ordem);
    for (const TRetiradaDevolucao& r : doPeriodo)
        m_creditosRetirados[r.Chave + QLatin1Char('|') + QString::number(r.nItem)].append(Retira(r, false));
}

} // namespace pis_cofins
