/*
 * Turns the text of a store list item into the store the program works on, and gathers store data
 * for the EFD-Contribuições file. ListaLojas builds the items, EscolheLoja picks one and derives
 * its two codes, and AplicaLoja puts them in the data module and loads the store.
 * LojasAtivasPisCofins reads the data module's current store, so AplicaLoja has to come before it.
 */
#include "lojas.h"

#include "datamodule.h"
#include "lojageracao.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/strings.h"

namespace app {
namespace {

// The cut is at the first " - ", so "0012 - A - B" gives "0012".
QString codigoTexto(const QString& item) {
    const qsizetype sep = item.indexOf(QLatin1String(" - "));
    return sep < 0 ? item.left(3) : item.left(sep);
}

// toInt also accepts a sign, so the first character must be a digit: "-5" and "+5" are refused.
// `n` is written even then and counts only when the result is true.
bool numero(const QString& codigo, int* n) {
    bool ok = false;
    const QString t = platform::Trim(codigo);
    *n = t.toInt(&ok);
    return ok && !t.isEmpty() && t.at(0).isDigit();
}

} // namespace

QStringList ListaLojas(TDM& dm) {
    // Qry1 is shared, so what it held before is dropped here, and it is emptied again once the
    // rows are read.
    dm.Qry1 = QSqlQuery();
    dm.conecta.Prepare(dm.Qry1, QStringLiteral("SELECT cdLoja, razao from loja where STATUS='A'   "));
    ExecOrThrow(dm.Qry1);
    QStringList itens;
    while (dm.Qry1.next())
        itens << TextoDoCampo(dm.Qry1.value(0)) + QStringLiteral(" - ") + TextoDoCampo(dm.Qry1.value(1));
    dm.Qry1 = QSqlQuery();
    return itens;
}

QString LojaFixada() {
    const platform::IniFile ini(platform::ProgramPath(QStringLiteral("lojaatual.txt")));
    return ini.ReadString(QStringLiteral("Loja"), QStringLiteral("atual"), QString());
}

int CodigoDaLoja(const QString& item) {
    const QString codigo = codigoTexto(item);
    int n = 0;
    if (!numero(codigo, &n))
        throw platform::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
    return n;
}

QString LojaQuorixDoItem(const QString& item) {
    const QString codigo = codigoTexto(item);
    int n = 0;
    // Only numbers that fit three digits are padded: "7 - X" gives "007", while "1234 - X" falls
    // through to its first three characters, "123".
    if (numero(codigo, &n) && n >= 0 && n <= 999)
        return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    return item.left(3);
}

int IndiceDaLojaFixada(const QStringList& itens, const QString& fixada) {
    // A pinned "12" does not find item "12 - X", whose code is "012".
    for (int i = 0; i < itens.size(); ++i)
        if (LojaQuorixDoItem(itens.at(i)) == fixada)
            return i;
    return -1;
}

TEscolhaLoja EscolheLoja(const QStringList& itens, const QString& textoAtual, const QString& fixada) {
    TEscolhaLoja e;
    try {
        const int i = IndiceDaLojaFixada(itens, fixada);
        e.texto = i >= 0 ? itens.at(i) : textoAtual;
        e.COD_LOJA = CodigoDaLoja(e.texto);
        e.LOJAQUORIX = LojaQuorixDoItem(e.texto);
    } catch (const platform::Exception&) {
        // The pinned item can match and still fail: "ABC - X" matches a pinned "ABC" but has no
        // number. By then `texto` already holds that item, so all three fields are taken again
        // from `textoAtual`.
        e.texto = textoAtual;
        e.COD_LOJA = CodigoDaLoja(textoAtual);
        e.LOJAQUORIX = LojaQuorixDoItem(textoAtual);
    }
    return e;
}

void AplicaLoja(TDM& dm, const TEscolhaLoja& escolha) {
    // Both codes go in before the load, which is given no store of its own.
    dm.COD_LOJA = escolha.COD_LOJA;
    dm.LOJAQUORIX = escolha.LOJAQUORIX;
    dm.BUSCAR_DADOS_LOJA_COMPLETO();
}

pis_cofins::TLojaGeracaoPisCofins LojaPisCofins(int codLoja, const TDadosLoja& d) {
    pis_cofins::TLojaGeracaoPisCofins l;
    CopiaLoja(l, codLoja, d);
    l.TIPO_CONA_CONTABIL_COMPLETO = d.TIPO_CONA_CONTABIL_COMPLETO;
    l.CODCONTA_CONTABIL_COMPLETO = d.CODCONTA_CONTABIL_COMPLETO;
    l.NOME_CONTA_CONTABIL_COMPLETO = d.NOME_CONTA_CONTABIL_COMPLETO;
    l.CODIGO_RECEITA_REGISTRO_M205 = d.CODIGO_RECEITA_REGISTRO_M205;
    l.CODIGO_RECEITA_REGISTRO_M605 = d.CODIGO_RECEITA_REGISTRO_M605;
    l.CODIGO_NATUREZA_RECEITA_REGISTRO_M410 = d.CODIGO_NATUREZA_RECEITA_REGISTRO_M410;
    l.CODIGO_NATUREZA_RECEITA_REGISTRO_M810 = d.CODIGO_NATUREZA_RECEITA_REGISTRO_M810;
    return l;
}

pis_cofins::TLojaGeracaoPisCofins LojaPisCofinsAtual(TDM& dm) {
    // The data module is passed as its own TDadosLoja, so the fields already loaded are copied
    // with no query.
    return LojaPisCofins(dm.COD_LOJA, dm);
}

std::vector<pis_cofins::TLojaGeracaoPisCofins> LojasAtivasPisCofins(TDM& dm) {
    // The codes are collected first and the query ends with this block, before LeDadosLoja reads
    // on the same data module. Codes that are the same number, such as "7" and "007", give one
    // store.
    QList<int> codigos;
    {
        QSqlQuery q = dm.conecta.OpenQuery(QStringLiteral("SELECT cdLoja FROM loja WHERE STATUS = :ATIVA"),
                                           {{QStringLiteral("ATIVA"), QStringLiteral("A")}});
        while (q.next()) {
            int n = 0;
            if (numero(TextoDoCampo(q.value(0)), &n) && !codigos.contains(n))
                codigos << n;
        }
    }
    std::vector<pis_cofins::TLojaGeracaoPisCofins> lojas;
    for (const int codigo : std::as_const(codigos))
        lojas.push_back(codigo == dm.COD_LOJA ? LojaPisCofinsAtual(dm) : LojaPisCofins(codigo, dm.LeDadosLoja(codigo)));
    return lojas;
}

} // namespace app
