#pragma once

// A stored month for the EFD-Contribuições generation tests: fixture folders
// of issued and received NF-e/NFC-e and of NFS-e, stored by the real imports
// into a real database, the units table and the store's data.

#include "../generation_icms_ipi/geracaoteste.h"

#include "generation/contrib/geracao_pis_cofins.h"
#include "imports/importacaonfse.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <ostream>

// Texts in test failures as their characters, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace contribteste {

using geracaoteste::Executa;
using geracaoteste::LeArquivo;
using geracaoteste::Linhas;

// The run's log lines, as they read after their date and time.
inline const QString kInicio = QStringLiteral("- Processo iniciado... SPED PIS/COFINS geração arquivo");
inline const QString kFim = QStringLiteral("- Processo concluído... SPED PIS/COFINS geração arquivo");
inline const QString kComErros = QStringLiteral("- Processo encerrado com erros... SPED PIS/COFINS geração arquivo");
// The last line of a finished run: where the month's file was written.
inline QString Gravado(const QDate& inicio) {
    return QStringLiteral("- Arquivo gravado em: ") + pis_cofins::TGeracaoPisCofins::PastaSaida() +
           QStringLiteral("/PIS_COFINS_") + inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".txt");
}

// The lines of a month with zero-rate receipts (06) of `valor` ("25,00"):
// the nature every such receipt takes, for the accountant to check, in
// M410 then M810.
inline QStringList AvisosAliquotaZero(const QString& valor) {
    QStringList r;
    for (const char* reg : {"M410", "M810"})
        r << QStringLiteral("- Atenção! CST 06: a receita de %1 foi declarada no registro %2 sob a natureza genérica "
                            "219 (tabela 4.3.13). Troque-a pela natureza própria da operação, se houver, antes de "
                            "transmitir o arquivo.")
                 .arg(valor, QLatin1String(reg));
    return r;
}

inline QStringList TextosLog(const geracaoteste::LogGeracao& log) {
    const int n = static_cast<int>(importacao::LinhaLog(QString(), QString()).size());
    QStringList r;
    for (const QString& l : log.linhas)
        r << l.mid(n);
    return r;
}

inline QString Fixtures(const QString& caso) {
    return QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_contrib/fixtures/") + caso;
}

inline pis_cofins::TLojaGeracaoPisCofins Loja() {
    pis_cofins::TLojaGeracaoPisCofins l;
    l.COD_LOJA = 1;
    l.CNPJ_COMPLETO = nfeteste::kLoja;
    l.NOME_RAZAO_SOCIAL_COMPLETO = QStringLiteral("LOJA DEMO COMÉRCIO LTDA");
    l.UF_COMPLETO = QStringLiteral("TO");
    l.INSC_ESTADUAL_COMPLETO = QStringLiteral("294567890");
    l.COD_MUNICIPIO_COMPLETO = QStringLiteral("1702109");
    l.RAZAO_SOCIAL_CONTABIL_COMPLETO = QStringLiteral("JOSÉ CONTADOR");
    l.CNPJ_CONTABIL_COMPLETO = QStringLiteral("529.982.247-25");
    l.CNPJ_SEPARADO_CONTABIL_COMPLETO = QStringLiteral("11.444.777/0001-61");
    l.CRC_CONTABIL_COMPLETO = QStringLiteral("TO-012345/O");
    l.CEP_CONTABIL_COMPLETO = QStringLiteral("77803-020");
    l.ENDERECO_CONTABIL_COMPLETO = QStringLiteral("AV CONTABIL");
    l.NUMERO_CONTABIL_COMPLETO = QStringLiteral("5");
    l.BAIRRO_CONTABIL_COMPLETO = QStringLiteral("SETOR NORTE");
    l.FONE_CONTABIL_COMPLETO = QStringLiteral("(63) 3411-1111");
    l.EMAIL_CONTABIL_COMPLETO = QStringLiteral("contador@escritorio.com;outro@escritorio.com");
    l.COD_MUNICIPIO_CONTABIL_COMPLETO = QStringLiteral("1702109");
    l.TRIBUTACAO_COMPLETO = 2; // Lucro Presumido
    l.TIPO_CONA_CONTABIL_COMPLETO = 1;
    l.CODCONTA_CONTABIL_COMPLETO = QStringLiteral("3.1.01");
    l.NOME_CONTA_CONTABIL_COMPLETO = QStringLiteral("RECEITA DE VENDAS");
    l.CODIGO_RECEITA_REGISTRO_M205 = QStringLiteral("810902");
    l.CODIGO_RECEITA_REGISTRO_M605 = QStringLiteral("217201");
    l.CODIGO_NATUREZA_RECEITA_REGISTRO_M410 = QStringLiteral("401");
    l.CODIGO_NATUREZA_RECEITA_REGISTRO_M810 = QStringLiteral("402");
    return l;
}

inline pis_cofins::TOpcoesGeracaoPisCofins Opcoes(const QDate& inicio = QDate(2024, 1, 1)) {
    pis_cofins::TOpcoesGeracaoPisCofins o;
    o.VersaoLeiaute = QStringLiteral("006 - A partir de 01/01/2020");
    o.Finalidade = QStringLiteral("0 - Arquivo Sped Pis e Cofins Original");
    o.FinalidadeIndice = 0;
    o.RegimeIndice = pis_cofins::RegimeConsolidado;
    o.Inicio = inicio;
    o.Final = QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
    return o;
}

// Stores the issued ("saida") and received ("entrada") NF-e/NFC-e of a
// folder through the NF-e import, its NFS-e ("nfse") through the NFS-e
// import, and "outra_loja" as store 2; missing folders are skipped.
inline void ImportaCaso(QSqlDatabase db, const QString& pasta) {
    const importacao::TLojaImportacao loja{1, nfeteste::kLoja};
    const QDir dir(pasta);
    // Each import with its own log: the log check counts the log's lines.
    const auto importaNFe = [&](importacao::TTipoImportacao tipo, const importacao::TLojaImportacao& l,
                                const char* nome) {
        if (!dir.exists(QLatin1String(nome)))
            return;
        nfeteste::LogMemoria log;
        importacao::TImportacaoNFe nfe(db, log);
        EXPECT_EQ(nfe.ImportaPasta(tipo, l, dir.filePath(QLatin1String(nome))),
                  importacao::TResultadoImportacao::Sucesso)
            << nome << ": " << log.linhas.join('\n').toStdString();
    };
    importaNFe(importacao::TTipoImportacao::Entrada, loja, "entrada");
    importaNFe(importacao::TTipoImportacao::SaidaPis, loja, "saida");
    importaNFe(importacao::TTipoImportacao::SaidaPis, {2, nfeteste::kLoja}, "outra_loja");
    if (dir.exists(QStringLiteral("nfse"))) {
        nfeteste::LogMemoria log;
        importacao::TImportacaoNFSe nfse(db, log);
        EXPECT_EQ(nfse.ImportaPasta(loja, dir.filePath(QStringLiteral("nfse"))),
                  importacao::TResultadoImportacaoNFSe::Sucesso)
            << log.linhas.join('\n').toStdString();
    }
}

inline void Unidades(QSqlDatabase db) {
    Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('KG', 'QUILOGRAMA')");
    Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('UN', '')");
    Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('CX', 'CAIXA')");
}

// A month of a store under Lucro Presumido (March 2024), in the folder
// "mes_presumido":
// - NFS-e ("nfse"): 201 with the ISS withheld by the taker, 202 with the
//   federal taxes withheld (to a company of another state), 203 with an
//   unconditional discount (to a person), 204 with a conditional discount
//   and ISS-base deductions, 205 cancelled, 206 to a taker abroad (address
//   abroad and ISS not due for the export), and a second copy of 201;
// - issued NF-e/NFC-e ("saida"): NFC-e 301 authorised (items of codes 01
//   with a discount, 04 and 06), 302 cancelled, 303 denied; NF-e 401 a return
//   of a purchase to a supplier (finNFe 4, CFOP 5202); NF-e 402 an entry the
//   store issued itself (CFOP 1202).
inline const QDate kMesPresumido(2024, 3, 1);
inline QString PastaMesPresumido() {
    return Fixtures(QStringLiteral("mes_presumido"));
}

// Stores the month above by the real imports into `db`, with the units table,
// for the store of Loja() (Lucro Presumido).
inline void ImportaMesPresumido(QSqlDatabase db) {
    Unidades(db);
    ImportaCaso(db, PastaMesPresumido());
}

// The fixture's own XML text of a document of the month ("nfse/n201.xml").
inline QByteArray XmlDoMes(const QString& arquivo) {
    QFile f(PastaMesPresumido() + QLatin1Char('/') + arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return f.readAll();
}

// The lines of a file whose contribution is not base x rate / 100 to the
// cent, as "REG base x aliquota = valor": the PIS and the COFINS fields of
// C170, C175, C181, C185, C191, C195, A170 and F550.
inline QStringList LinhasForaDaAliquota(const QByteArray& arquivo) {
    struct TCampos {
        const char* registro;
        int base, aliquota, valor; // 1-based after the record code
    };
    static const TCampos campos[] = {
        {"C170", 25, 26, 29}, {"C170", 31, 32, 35}, {"C175", 5, 6, 9},  {"C175", 11, 12, 15},
        {"C181", 5, 6, 9},    {"C185", 5, 6, 9},    {"C191", 6, 7, 10}, {"C195", 6, 7, 10},
        {"A170", 9, 10, 11},  {"A170", 13, 14, 15}, {"F550", 4, 5, 6},  {"F550", 9, 10, 11},
    };
    const auto numero = [](const QString& t) {
        return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    QStringList erradas;
    for (const QString& l : Linhas(arquivo)) {
        const QStringList c = l.split(QLatin1Char('|'));
        for (const TCampos& f : campos) {
            if (c.value(1) != QLatin1String(f.registro))
                continue;
            const double base = numero(c.value(f.base + 1));
            const double aliquota = numero(c.value(f.aliquota + 1));
            const double valor = numero(c.value(f.valor + 1));
            if (std::abs(base * aliquota / 100 - valor) > 0.005 + 1e-9)
                erradas << QStringLiteral("%1 %2 x %3 = %4")
                               .arg(c[1], c.value(f.base + 1), c.value(f.aliquota + 1), c.value(f.valor + 1));
        }
    }
    return erradas;
}

// The fields of a line without the register's own code ("|F550|a|b|" -> a, b).
inline QStringList Campos(const QString& linha) {
    QStringList c = linha.split(QLatin1Char('|'));
    return c.mid(2, c.size() - 3);
}

// The position of COD_CTA among the fields of Campos() in the registers that
// carry an account (the official layout's field number less two).
inline const QHash<QString, int>& CamposDeConta() {
    static const QHash<QString, int> campos{
        {QStringLiteral("A170"), 15}, {QStringLiteral("C170"), 35}, {QStringLiteral("C175"), 15},
        {QStringLiteral("C181"), 9},  {QStringLiteral("C185"), 9},  {QStringLiteral("C191"), 10},
        {QStringLiteral("C195"), 10}, {QStringLiteral("F550"), 13}, {QStringLiteral("1900"), 11},
        {QStringLiteral("M400"), 2},  {QStringLiteral("M410"), 2},  {QStringLiteral("M800"), 2},
        {QStringLiteral("M810"), 2}};
    return campos;
}

// The position among the fields of Campos() of the item (COD_ITEM, its 0200)
// and participant (COD_PART, its 0150) codes the registers name.
inline const QList<std::pair<QString, int>>& CamposDeItem() {
    static const QList<std::pair<QString, int>> campos{{QStringLiteral("C170"), 1},
                                                       {QStringLiteral("C180"), 3},
                                                       {QStringLiteral("C190"), 3},
                                                       {QStringLiteral("A170"), 1}};
    return campos;
}
inline const QList<std::pair<QString, int>>& CamposDeParticipante() {
    static const QList<std::pair<QString, int>> campos{{QStringLiteral("C100"), 2}, {QStringLiteral("A100"), 2}};
    return campos;
}

// What a validator would refuse in the references and the order of a file:
// a COD_ITEM without its 0200, a COD_PART without its 0150, a COD_CTA that no
// 0500 declares (but the text of a store dispensed from the digital
// bookkeeping, which takes none), a 0500 that no record names, a register written but missing
// from 9900 or counted there wrongly, a block out of the order 0, A, C, D, F,
// I, M, P, 1, 9 or missing. Empty when all is right.
inline QStringList ConfereReferenciasEOrdem(const QByteArray& arquivo) {
    QStringList falhas;
    const QStringList linhas = Linhas(arquivo);
    QMap<QString, int> escritos;
    QMap<QString, int> listados;
    QSet<QString> contas;
    QSet<QString> nomeadas;
    QSet<QString> itens, participantes;
    QStringList codigos; // "REG CAMPO código", with the register that must define it
    QString blocos;
    for (const QString& l : linhas) {
        const QString reg = l.section(QLatin1Char('|'), 1, 1);
        const QStringList c = Campos(l);
        ++escritos[reg];
        if (reg == QLatin1String("0200") && !c.isEmpty())
            itens.insert(c[0]);
        if (reg == QLatin1String("0150") && !c.isEmpty())
            participantes.insert(c[0]);
        for (const auto& [r, i] : CamposDeItem())
            if (reg == r && !c.value(i).isEmpty())
                codigos << QStringLiteral("0200 %1 COD_ITEM %2").arg(reg, c[i]);
        for (const auto& [r, i] : CamposDeParticipante())
            if (reg == r && !c.value(i).isEmpty())
                codigos << QStringLiteral("0150 %1 COD_PART %2").arg(reg, c[i]);
        if (blocos.isEmpty() || blocos.back() != reg.front())
            blocos += reg.front();
        if (reg == QLatin1String("9900") && c.size() == 2)
            listados[c[0]] = c[1].toInt();
        if (reg == QLatin1String("0500") && c.size() > 4)
            contas.insert(c[4]);
        if (const auto it = CamposDeConta().constFind(reg);
            it != CamposDeConta().cend() && c.size() > *it && !c[*it].isEmpty())
            nomeadas.insert(reg + QLatin1Char(' ') + c[*it]);
    }
    for (const QString& codigo : std::as_const(codigos)) {
        const QString definido = codigo.section(QLatin1Char(' '), 3);
        if (!(codigo.startsWith(QLatin1String("0200")) ? itens : participantes).contains(definido))
            falhas << QStringLiteral("sem %1: %2").arg(codigo.left(4), codigo.mid(5));
    }
    const QString dispensa = QStringLiteral("Dispensa de ECD - IN RFB nº 1.774/2017");
    for (const QString& n : std::as_const(nomeadas))
        if (!contas.contains(n.section(QLatin1Char(' '), 1)) && n.section(QLatin1Char(' '), 1) != dispensa)
            falhas << QStringLiteral("COD_CTA sem 0500: ") + n;
    for (const QString& conta : std::as_const(contas)) {
        const bool nomeada = std::any_of(nomeadas.cbegin(), nomeadas.cend(),
                                         [&](const QString& n) { return n.section(QLatin1Char(' '), 1) == conta; });
        if (!nomeada)
            falhas << QStringLiteral("0500 sem registro que a nomeie: ") + conta;
    }
    if (escritos != listados)
        falhas << QStringLiteral("9900 difere dos registros escritos");
    if (blocos != QLatin1String("0ACDFIMP19"))
        falhas << QStringLiteral("ordem dos blocos: ") + blocos;
    return falhas;
}

} // namespace contribteste
