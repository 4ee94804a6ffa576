#pragma once

// The returns of sales to the company's stores, as the detailed file
// credits them: the sale a returned item answers (an issued NF-e of any
// store of the company), the share of that sale's base the return takes
// back, and what every return of the run leaves of each sale's bases, so
// that a sale is never credited back more than it was taxed, whichever
// store received the return.

#include "empresa.h"

#include "platform/acompanhamento.h"
#include "platform/currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace nfe {
class TNFe;
class TDetCollectionItem;
} // namespace nfe

namespace pis_cofins {

// The codes and the bases of an item of a sale returned to the store.
struct TLinhaDevolucao {
    QString CstPis;
    QString CstCofins;
    platform::Currency BasePis;
    platform::Currency BaseCofins;
};
// The line of an item of a sale returned to the store, whoever issued the
// return's NF-e, when its sale item is not known: for PIS and COFINS each,
// code 50 when the sale was taxed, else 98; the base is the returned item's
// value less its discount, with the ICMS in it. Its credit is of nature 12.
TLinhaDevolucao LinhaDeDevolucao(bool pisTributado, bool cofinsTributado, const platform::Currency& vProd,
                                 const platform::Currency& vDesc);
// The credit base of a returned item whose sale items are known: the
// returned share of the base those items were taxed on, base x returned /
// sold rounded to the cent (RoundABNT, 2 decimals), both measured alike (a
// quantity, a taxable quantity or a value), never above that base nor above
// the returned item's own value (`valorDevolvido`: its value with freight,
// insurance and other costs, less its discount). A sold measure that is not
// above zero gives the whole base, under that value.
platform::Currency BaseDevolvida(const platform::Currency& baseVendida, const platform::Currency& devolvido,
                                 const platform::Currency& vendido, const platform::Currency& valorDevolvido);

// The entry CFOPs of a sale returned to the store.
bool CfopDevolucao(const QString& cfop);
// An item of a sale return whose sale was taxed: its code (in the store's
// own return entry, or in the store's sale that a customer's return answers)
// is one of an operation with the right to a credit.
bool VendaTributada(const QString& codigo);
// The kind of sale return an item of an authorised document is, by the CFOP
// its line books (a received item's entry CFOP of the conversion): for a
// non-cumulative store, the store's own entry of a returned sale (finNFe 4)
// or a customer's NF-e, each of a return CFOP; else none.
enum class TDevolucaoDoItem { Nenhuma, Propria, DoCliente };
TDevolucaoDoItem DevolucaoDoItem(bool naoCumulativo, bool emitida, bool devolucaoDeVenda, const QString& cfop);

class TSaldosDevolucoes {
public:
    TSaldosDevolucoes(QSqlDatabase conexao, platform::TAcompanhamento& acompanhamento);

    // The entry CFOP that the conversion table gives a received item's CFOP.
    using TCfopEntrada = std::function<QString(const QString&)>;

    // A new run for the stores of `empresa` and the period from `inicio` to
    // `fim`: nothing of an earlier run is kept.
    void Inicia(const TEmpresaPisCofins& empresa, const QDate& inicio, const QDate& fim);

    // What a sale's item tells of a return: its product, its quantities in
    // its unit and its taxable unit, its value (with freight, insurance and
    // other costs, less its discount), its codes and the bases it was taxed
    // on; which sale and item it is, and the sale's customer.
    struct TItemVendido {
        QString cProd;
        QString xProd;
        QString cEAN;
        QString NCM;
        QString uCom;
        platform::Currency qCom;
        QString uTrib;
        platform::Currency qTrib;
        double vUnCom = 0;
        double vUnTrib = 0;
        platform::Currency Valor;
        QString CstPis;
        QString CstCofins;
        platform::Currency BasePis;
        platform::Currency BaseCofins;
        QString Venda;   // the sale's key
        int nItem = 0;   // the item's number in the sale
        QString Cliente; // the sale's recipient (CNPJ/CPF)
    };
    // The sale that the item of a return answers, from the issued NF-e of
    // the return's referenced keys (refNFe) of any store of the company. The sale's item is the
    // one item that the returned item's product code names, else its
    // description, else its GTIN (not "SEM GTIN" nor empty), else its NCM.
    // Without such an item, the items of the first of these criteria that
    // names several are the pool, and among them the unit price picks the
    // lines of the return's price (vUnCom in the same unit, else vUnTrib in
    // the same taxable unit) when it names some; when no criterion names any,
    // the whole sale is the pool, shared by value (PeloValor). The sale
    // decides when the pool's items agree (all taxed or all not), and the
    // return shares them together. `Motivo` says why the sale does not
    // decide.
    struct TVendaDevolvida {
        bool Achada = false;
        bool PisTributado = false;
        bool CofinsTributado = false;
        std::vector<TItemVendido> Itens; // the sale items the return shares: the one found, or those that agree
        bool PeloValor = false;          // no criterion named an item: the whole sale, shared by value
        QString Motivo;
        bool NaoImportada = false; // a referenced sale is not stored
        bool Anulada = false;      // the referenced sale is stored cancelled or denied
    };
    TVendaDevolvida VendaDevolvida(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det);

    // The line a sale that decides gives a returned item: the sale items'
    // codes and the returned share of their summed bases (BaseDevolvida),
    // measured by the quantity when the return is in the items' unit, else by
    // the taxable quantity when it is in their taxable unit (qTrib/uTrib),
    // else by the value, and by the value for a whole sale (PeloValor);
    // without a sale item, no credit (LinhaDeDevolucao). When the return's
    // measure passes the items' and a code is taxed, `acima` (when given)
    // gets the warning's text naming the sale and both measures; else it is
    // emptied.
    static TLinhaDevolucao LinhaDaVenda(const TVendaDevolvida& venda, const nfe::TDetCollectionItem& det,
                                        QString* acima = nullptr);
    // A returned item whose sale decides, as its draw needs it.
    struct TRetiradaDevolucao {
        QDate Data;      // the return's issue date
        int Linha = 0;   // its stored row's ID (0: not known)
        int Posicao = 0; // the item's place among the drawing items of its row
        QString Chave;   // the return's key
        int nItem = 0;
        QString Numero; // the return's number
        TVendaDevolvida Venda;
        TLinhaDevolucao Pedida; // LinhaDaVenda
        QString Acima;          // LinhaDaVenda's warning of a return above its sale
    };
    // The draw of a returned item of the row `linha`, its line asked of the sale (LinhaDaVenda).
    static TRetiradaDevolucao Retirada(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                       const TVendaDevolvida& venda, int linha, int posicao);
    // What a draw gives a returned item: its line, and the warnings of the
    // item as (title, text), in order.
    struct TCreditoRetirado {
        TLinhaDevolucao Linha;
        QList<QPair<QString, QString>> Avisos;
    };
    // Takes the returned item's line from what the returns drawn before it
    // left of the base of the sale items it shares. A return that finds
    // nothing left of a taxed base is 98 without credit, its warning naming
    // the returns that took the base; `anterior` names this one, in later
    // warnings, as a return of an earlier period with its date.
    TCreditoRetirado Retira(const TRetiradaDevolucao& r, bool anterior);
    // Before block C writes its documents, for a non-cumulative company: the
    // stored returns of its stores dated before the period that draw on a
    // sale one of the period's returns draws on (and on the sales those draw
    // on) draw first, without a word, by date, then row, then item; then the
    // period's returns of every store draw in the same order, their draws
    // kept by "key|nItem" for Credito. The file's order of lines is the
    // reading's, as always. A row whose returned-keys column (Referencias) is
    // not filled is looked up by its XML.
    void RetiraDevolucoes(const TCfopEntrada& cfopEntrada);
    // What the draws left a returned item: the one RetiraDevolucoes made for
    // it (the k-th row of a key and item gets the k-th draw), else, for a
    // return that look-up did not see, a draw made here (Retira).
    TCreditoRetirado Credito(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                             const TVendaDevolvida& venda);
    // A stored issued NF-e of one key of a store of the company, read once
    // per run: its items when it is authorised; the situation of its row
    // otherwise.
    struct TVendaArmazenada {
        bool Autorizada = false;
        QString Situacao; // of a row that is not authorised
        std::vector<TItemVendido> Itens;
    };
    // The company's issued NF-e of that key (of the first store, in CNPJ
    // order, that holds it); none when no store has such a document.
    const std::optional<TVendaArmazenada>& VendaArmazenada(const QString& chave);

private:
    // The drawing items of the authorised rows of `q` (ID, Origem, XML,
    // Loja), in their order, added to `retiradas`; a row of `lidas` is passed
    // over, and every row read is added to it. A text that cannot be read is
    // passed over (block C reports it for a row of the period).
    void LeRetiradas(QSqlQuery& q, const TCfopEntrada& cfopEntrada, QSet<int>& lidas,
                     std::vector<TRetiradaDevolucao>& retiradas);
    // The CNPJ of a store of the company (empty for another store).
    QString CnpjDaLoja(int loja) const;
    // "Loja IN (:LOJA0, ...)" of the company's stores, their values added to `valores`.
    QString FiltroLojas(QVariantMap& valores) const;

    QSqlDatabase m_db;
    platform::TAcompanhamento& m_acomp;
    QList<QPair<int, QString>> m_lojas; // the company's stores: code and CNPJ, in CNPJ order
    int m_tributacao = 0;
    QDate m_inicio;
    QDate m_fim;
    // The sales the returns answer, by key.
    QHash<QString, std::optional<TVendaArmazenada>> m_vendas;
    // What the returns drawn in the run (those of earlier periods, then the
    // period's) left of a sale item's bases, by "sale key|nItem", and the
    // numbers of the returns that took some.
    struct TSaldoDaVenda {
        platform::Currency Pis;
        platform::Currency Cofins;
        QStringList Devolucoes;
        QStringList Anteriores; // the returns of earlier periods that took some: "number (date)"
    };
    QHash<QString, TSaldoDaVenda> m_saldosDasVendas;
    // The period's draws (RetiraDevolucoes), by "return key|nItem", in row order.
    QHash<QString, QList<TCreditoRetirado>> m_creditosRetirados;
};

} // namespace pis_cofins
