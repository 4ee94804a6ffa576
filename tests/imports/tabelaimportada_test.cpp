// The stored-document table's look-ups by number: the same rows found on
// Firebird and on MariaDB (stores, origins, models, a row without a store,
// another key of a stored number), and on Firebird a look-up reads as many
// pages in a store of thousands of rows as in a store of a few. Every row
// stored has its Documento and Referencias. A database made before those
// columns gets them, their indexes and their values, and finds the conflicts
// of its rows; the conflict look-up reads as much for a number that 300
// suppliers share as for a number of one.

#include "bancoantigo.h"
#include "nfeteste.h"

#include "imports/tabelaimportada.h"
#include "nfe/chavexml.h"
#include "support/testdb.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace importacao;

namespace {

const QDateTime kEmissao(QDate(2024, 1, 15), QTime(10, 0));

// A stored NF-e or NFC-e of the store `loja`: its key (issued by the demo
// store, of code `cNF`) names the model, series and number, and stands in its
// XML.
TDocumentoImportado nota(int loja, const QString& origem, int modelo, int numero, const QString& parte, int serie = 1,
                         int cNF = -1) {
    nfeteste::Documento d;
    d.mod = modelo;
    d.serie = serie;
    d.nNF = numero;
    d.emitente = nfeteste::kLoja;
    d.cNF = cNF;
    TDocumentoImportado doc;
    doc.Origem = origem;
    doc.Modelo = modelo;
    doc.Numero = QString::number(numero);
    doc.Data_Emissao = kEmissao;
    doc.Valor = 10;
    doc.Situacao = QStringLiteral("AUTORIZADA");
    doc.Chave = nfeteste::chave(d);
    doc.XML =
        QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"></infNFe></NFe></nfeProc>").arg(doc.Chave);
    doc.CNPJ_CPF = parte;
    doc.Razao_Social = QStringLiteral("Parte");
    doc.Loja = loja;
    return doc;
}

// A stored NFS-e (model 98, no key) of the store `loja`.
TDocumentoImportado nfse(int loja, const QString& numero, const QString& parte) {
    TDocumentoImportado doc;
    doc.Origem = QStringLiteral("Saida");
    doc.Modelo = 98;
    doc.Numero = numero;
    doc.Data_Emissao = kEmissao;
    doc.Valor = 100;
    doc.Situacao = QStringLiteral("AUTORIZADA");
    doc.XML = QStringLiteral("<CompNfse/>");
    doc.CNPJ_CPF = parte;
    doc.Razao_Social = QStringLiteral("Tomador");
    doc.Loja = loja;
    return doc;
}

void executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// Stores the document with no store (Loja NULL), as a row written by hand.
void guardaSemLoja(QSqlDatabase db, const TDocumentoImportado& d) {
    executa(db,
            QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, "
                           "Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
            {d.Origem, QString::number(d.Modelo), d.Numero, d.Data_Emissao, d.Valor, d.Situacao, d.XML, d.CNPJ_CPF,
             d.Razao_Social});
}

QString situacaoDaLinha(QSqlDatabase db, const TDocumentoImportado& d) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Situacao FROM sped_nfe_nfce_nfse_importada WHERE Numero = ? AND CNPJ_CPF = ? "
                             "AND Loja = ?"));
    q.bindValue(0, d.Numero);
    q.bindValue(1, d.CNPJ_CPF);
    q.bindValue(2, d.Loja);
    return q.exec() && q.next() ? q.value(0).toString().trimmed() : QStringLiteral("(nenhuma)");
}

// Every look-up by number on one engine, against rows written by hand.
void confereConsultas(QSqlDatabase db) {
    const TTabelaImportada tabela(db);
    const QString semParte;
    const QString fornecedor = nfeteste::kFornecedorA;
    // NFC-e 7 of series 1 in stores 1 and 2, an entry NF-e 7 in store 1, an
    // NFC-e 9 without a store.
    const TDocumentoImportado nfce1 = nota(1, QStringLiteral("Saida"), 65, 7, semParte);
    const TDocumentoImportado nfce2 = nota(2, QStringLiteral("Saida"), 65, 7, semParte);
    const TDocumentoImportado entrada1 = nota(1, QStringLiteral("Entrada"), 55, 7, fornecedor);
    const TDocumentoImportado semLoja = nota(0, QStringLiteral("Saida"), 65, 9, semParte);
    tabela.Insere(nfce1);
    tabela.Insere(nfce2);
    tabela.Insere(entrada1);
    guardaSemLoja(db, semLoja);
    // NFS-e 123456789012 of two takers in store 1, of one in store 2; NFS-e
    // 555 without a store.
    const TDocumentoImportado servico1 = nfse(1, QStringLiteral("123456789012"), nfeteste::kCliente);
    const TDocumentoImportado servico1b = nfse(1, QStringLiteral("123456789012"), nfeteste::kFornecedorB);
    const TDocumentoImportado servico2 = nfse(2, QStringLiteral("123456789012"), nfeteste::kCliente);
    const TDocumentoImportado servicoSemLoja = nfse(0, QStringLiteral("555"), nfeteste::kCliente);
    tabela.Insere(servico1);
    tabela.Insere(servico1b);
    tabela.Insere(servico2);
    guardaSemLoja(db, servicoSemLoja);
    const int guardadas = 8;
    ASSERT_EQ(tabela.Conta(), guardadas);

    const auto com = [](TDocumentoImportado d, const std::function<void(TDocumentoImportado&)>& muda) {
        muda(d);
        return d;
    };
    struct TCaso {
        const char* nome;
        TDocumentoImportado doc;
        bool comModelo;
        bool achado;
    };
    const TCaso casos[] = {
        {"NFC-e da loja 1", nfce1, true, true},
        {"NFC-e da loja 2", nfce2, true, true},
        {"NFC-e em loja sem ela", nota(3, QStringLiteral("Saida"), 65, 7, semParte), true, false},
        {"mesma chave, origem Entrada", com(nfce1, [](auto& d) { d.Origem = QStringLiteral("Entrada"); }), true, false},
        {"mesma chave, modelo 55", com(nfce1, [](auto& d) { d.Modelo = 55; }), true, false},
        {"mesma chave, modelo fora da busca", com(nfce1, [](auto& d) { d.Modelo = 55; }), false, true},
        {"mesma chave, outra parte", com(nfce1, [](auto& d) { d.CNPJ_CPF = nfeteste::kCliente; }), true, false},
        {"mesmo número, outra série", nota(1, QStringLiteral("Saida"), 65, 7, semParte, 2), true, false},
        {"entrada da loja 1", entrada1, false, true},
        {"entrada em loja sem ela", com(entrada1, [](auto& d) { d.Loja = 2; }), false, false},
        {"linha sem loja, buscada na loja 0", semLoja, true, false},
        {"linha sem loja, buscada na loja 1", com(semLoja, [](auto& d) { d.Loja = 1; }), true, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(tabela.JaImportado(c.doc, c.comModelo), c.achado);
    }

    // The rows of a key, by store.
    const QList<TLinhaImportada> daLoja1 = tabela.ProcuraChave(nfce1.Chave, 1);
    ASSERT_EQ(daLoja1.size(), 1);
    EXPECT_EQ(daLoja1.at(0).ID, tabela.Procura(nfce1, true).ID);
    const QList<TLinhaImportada> daLoja2 = tabela.ProcuraChave(nfce1.Chave, 2);
    ASSERT_EQ(daLoja2.size(), 1);
    EXPECT_NE(daLoja2.at(0).ID, daLoja1.at(0).ID);
    EXPECT_TRUE(tabela.ProcuraChave(nfce1.Chave, 3).isEmpty());
    EXPECT_TRUE(tabela.ProcuraChave(semLoja.Chave, 0).isEmpty());

    // A stored document is found and not stored again; in a store without
    // it, it is stored once.
    using R = TInsercao::TResultado;
    const TInsercao deNovo = tabela.InsereSeNovo(nfce2, true);
    EXPECT_EQ(deNovo.Resultado, R::JaGravada);
    EXPECT_EQ(deNovo.Linha.ID, daLoja2.at(0).ID);
    const TDocumentoImportado nfce3 = com(nfce1, [](auto& d) { d.Loja = 3; });
    EXPECT_EQ(tabela.InsereSeNovo(nfce3, true).Resultado, R::Inserida);
    EXPECT_EQ(tabela.Conta(), guardadas + 1);
    EXPECT_EQ(tabela.InsereSeNovo(nfce3, true).Resultado, R::JaGravada);
    EXPECT_EQ(tabela.Conta(), guardadas + 1);
    const TDocumentoImportado semLojaNaLoja0 = semLoja;
    EXPECT_EQ(tabela.InsereSeNovo(semLojaNaLoja0, true).Resultado, R::Inserida);
    EXPECT_EQ(tabela.Conta(), guardadas + 2);

    // NFS-e: the store's rows only.
    EXPECT_EQ(tabela.SituacaoDaNFSe(servico1), std::optional<QString>(QStringLiteral("AUTORIZADA")));
    EXPECT_EQ(tabela.SituacaoDaNFSe(com(servico1, [](auto& d) { d.Loja = 3; })), std::nullopt);
    EXPECT_EQ(tabela.SituacaoDaNFSe(servicoSemLoja), std::nullopt);
    const QList<TDocumentoImportado> doNumero = tabela.NFSeDoNumero(servico1);
    ASSERT_EQ(doNumero.size(), 2);
    EXPECT_EQ(doNumero.at(0).CNPJ_CPF, nfeteste::kCliente); // in the order of the party
    EXPECT_EQ(doNumero.at(1).CNPJ_CPF, nfeteste::kFornecedorB);
    EXPECT_EQ(tabela.NFSeDoNumero(servico2).size(), 1);
    EXPECT_TRUE(tabela.NFSeDoNumero(servicoSemLoja).isEmpty());
    tabela.CancelaNFSe(servico1);
    EXPECT_EQ(situacaoDaLinha(db, servico1), QStringLiteral("CANCELADA"));
    EXPECT_EQ(situacaoDaLinha(db, servico1b), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(situacaoDaLinha(db, servico2), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(tabela.InsereNFSeSeNova(servico2), std::optional<QString>(QStringLiteral("AUTORIZADA")));
    EXPECT_EQ(tabela.Conta(), guardadas + 2);
    EXPECT_EQ(tabela.InsereNFSeSeNova(servicoSemLoja), std::nullopt);
    EXPECT_EQ(tabela.Conta(), guardadas + 3);

    // The emitter, model, series and number of a stored key under another
    // code (cNF 777: 17240111222333000181650010000000071000007770 beside
    // NFC-e 7's ...71000000075) is the stored row's conflict, whatever the
    // origin, the party and the look-up's model; nothing is inserted.
    ASSERT_EQ(nfce1.Chave, QStringLiteral("17240111222333000181650010000000071000000075"));
    const TDocumentoImportado outroCodigo = nota(1, QStringLiteral("Saida"), 65, 7, semParte, 1, 777);
    ASSERT_EQ(outroCodigo.Chave, QStringLiteral("17240111222333000181650010000000071000007770"));
    const int idNfce1 = daLoja1.at(0).ID;
    const int idEntrada1 = tabela.Procura(entrada1, false).ID;
    struct TConflito {
        const char* nome;
        TDocumentoImportado doc;
        bool comModelo;
        int id; // the row in conflict; 0: the document is inserted
    };
    const TConflito conflitos[] = {
        {"NFC-e de outro cNF", outroCodigo, true, idNfce1},
        {"outro cNF, entrada de outra parte",
         com(outroCodigo,
             [](auto& d) {
                 d.Origem = QStringLiteral("Entrada");
                 d.CNPJ_CPF = nfeteste::kCliente;
             }),
         true, idNfce1},
        {"outro cNF, busca sem modelo", outroCodigo, false, idNfce1},
        {"NF-e 7 de outro cNF, contra a entrada 7", nota(1, QStringLiteral("Saida"), 55, 7, nfeteste::kCliente, 1, 777),
         true, idEntrada1},
        {"outro cNF em loja sem a NFC-e 7", com(outroCodigo, [](auto& d) { d.Loja = 4; }), true, 0},
        {"outro cNF em outra série", nota(1, QStringLiteral("Saida"), 65, 7, semParte, 2, 777), true, 0},
    };
    int inseridas = 0;
    for (const TConflito& c : conflitos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(tabela.ProcuraConflito(c.doc).ID, c.id);
        const TInsercao r = tabela.InsereSeNovo(c.doc, c.comModelo);
        if (c.id == 0) {
            EXPECT_EQ(r.Resultado, R::Inserida);
            ++inseridas;
        } else {
            EXPECT_EQ(r.Resultado, R::Conflito);
            EXPECT_EQ(r.Linha.ID, c.id);
            EXPECT_EQ(nfe::ChaveDoXml(r.Linha.XML), c.id == idNfce1 ? nfce1.Chave : entrada1.Chave);
        }
        EXPECT_EQ(tabela.Conta(), guardadas + 3 + inseridas);
    }
    // A document is no conflict of its own row.
    EXPECT_EQ(tabela.ProcuraConflito(nfce1).ID, 0);
    EXPECT_EQ(tabela.ProcuraConflito(entrada1).ID, 0);
}

TEST(TabelaImportada, ConsultasPorNumeroNoFirebird) {
    testsupport::FirebirdTestDb banco;
    confereConsultas(banco.db());
}

TEST(TabelaImportada, ConsultasPorNumeroNoMariaDB) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    confereConsultas(banco.db());
}

// The pages this connection has fetched so far (a fresh snapshot of the
// monitoring tables: each query runs in a transaction of its own).
qlonglong paginasLidas(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT io.MON$PAGE_FETCHES FROM MON$ATTACHMENTS a JOIN MON$IO_STATS io ON "
                               "io.MON$STAT_ID = a.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION")) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// A look-up run for a store or a number; true when it found the document.
struct TConsulta {
    const char* nome;
    std::function<bool(int)> executa;
};

// Each look-up, run once first for `pequeno` (it prepares its statement and
// loads what it needs), reads as much (`leitura`, within 2) when run for
// `grande`, where the database holds many more rows near the document, as
// when run for `pequeno`.
void confereLeituraIgual(QSqlDatabase db, const std::vector<TConsulta>& consultas, int grande, int pequeno,
                         const std::function<qlonglong(QSqlDatabase)>& leitura, const std::string& comoGrande) {
    for (const TConsulta& c : consultas) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.executa(pequeno));
        qlonglong lido[2] = {};
        for (int i = 0; i < 2; ++i) {
            const qlonglong antes = leitura(db);
            ASSERT_TRUE(c.executa(i == 0 ? grande : pequeno));
            const qlonglong depois = leitura(db);
            ASSERT_GE(antes, 0);
            lido[i] = depois - antes;
        }
        EXPECT_GT(lido[1], 0);
        EXPECT_LE(lido[0], lido[1] + 2) << comoGrande << ": " << lido[0] << "; a de poucas linhas: " << lido[1];
    }
}

// Store 1 holds kLinhas NFC-e of other numbers beside the documents looked
// up, store 2 only those documents: each look-up of the same document
// fetches as many pages in either store (a look-up that walked the store's
// rows would fetch one more page for every few hundred of them).
TEST(TabelaImportada, ConsultaPorNumeroNaoPercorreALoja) {
    constexpr int kLinhas = 10000;
    testsupport::FirebirdTestDb banco;
    QSqlDatabase db = banco.db();
    {
        // One statement in the engine: QSqlQuery::exec(text) passes the
        // block's variables through as they stand.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(
            QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                           "INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, "
                           "Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES ('Saida', '65', 100000 + :i, "
                           "DATEADD(-(:i / 300) DAY TO TIMESTAMP '2024-01-15 10:00:00'), 10, 'AUTORIZADA', "
                           "'<nfeProc/>', '', '', 1); i = i + 1; END END")
                .arg(kLinhas)))
            << q.lastError().text().toStdString();
    }
    const TTabelaImportada tabela(db);
    for (int loja : {1, 2}) {
        tabela.Insere(nota(loja, QStringLiteral("Saida"), 65, 7, QString()));
        tabela.Insere(nota(loja, QStringLiteral("Entrada"), 55, 7, nfeteste::kFornecedorA));
        tabela.Insere(nfse(loja, QStringLiteral("123456789012"), nfeteste::kCliente));
    }
    ASSERT_EQ(tabela.Conta(), kLinhas + 6);

    const std::vector<TConsulta> consultas = {
        {"InsereSeNovo de NFC-e guardada",
         [&](int loja) {
             return tabela.InsereSeNovo(nota(loja, QStringLiteral("Saida"), 65, 7, QString()), true).Linha.ID != 0;
         }},
        {"InsereSeNovo de entrada guardada",
         [&](int loja) {
             return tabela.InsereSeNovo(nota(loja, QStringLiteral("Entrada"), 55, 7, nfeteste::kFornecedorA), false)
                        .Linha.ID != 0;
         }},
        {"InsereSeNovo de NFC-e de outro cNF",
         [&](int loja) {
             return tabela.InsereSeNovo(nota(loja, QStringLiteral("Saida"), 65, 7, QString(), 1, 777), true)
                        .Resultado == TInsercao::TResultado::Conflito;
         }},
        {"ProcuraChave",
         [&](int loja) {
             return tabela.ProcuraChave(nota(loja, QStringLiteral("Saida"), 65, 7, QString()).Chave, loja).size() == 1;
         }},
        {"InsereNFSeSeNova de NFS-e guardada",
         [&](int loja) {
             return tabela.InsereNFSeSeNova(nfse(loja, QStringLiteral("123456789012"), nfeteste::kCliente)).has_value();
         }},
        {"SituacaoDaNFSe",
         [&](int loja) {
             return tabela.SituacaoDaNFSe(nfse(loja, QStringLiteral("123456789012"), nfeteste::kCliente)).has_value();
         }},
        {"NFSeDoNumero",
         [&](int loja) {
             return tabela.NFSeDoNumero(nfse(loja, QStringLiteral("123456789012"), nfeteste::kCliente)).size() == 1;
         }},
    };
    confereLeituraIgual(db, consultas, 1, 2, paginasLidas,
                        "páginas da loja com " + std::to_string(kLinhas) + " linhas");
    ASSERT_EQ(tabela.Conta(), kLinhas + 6);
}

using bancoantigo::guardaComoAntes;
using bancoantigo::tiraColunasNovas;

int idDaLinha(QSqlDatabase db, const TDocumentoImportado& d) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ID FROM sped_nfe_nfce_nfse_importada WHERE Numero = ? AND CNPJ_CPF = ? AND "
                             "Origem = ? AND Loja = ?"));
    q.addBindValue(d.Numero);
    q.addBindValue(d.CNPJ_CPF);
    q.addBindValue(d.Origem);
    q.addBindValue(d.Loja);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// A column of a row ("(nulo)" for NULL, "(nenhuma)" for no row).
QString colunaDaLinha(QSqlDatabase db, const char* coluna, int id) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM sped_nfe_nfce_nfse_importada WHERE ID = ?").arg(QLatin1String(coluna)));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("(nenhuma)");
    return q.value(0).isNull() ? QStringLiteral("(nulo)") : q.value(0).toString().trimmed();
}

QString documentoDaLinha(QSqlDatabase db, int id) {
    return colunaDaLinha(db, "Documento", id);
}

QString referenciasDaLinha(QSqlDatabase db, int id) {
    return colunaDaLinha(db, "Referencias", id);
}

// An NF-e of the store referencing the NF-e of `referidas`, each in an NFref
// group of its ide, beside a paper note's group (refNF).
TDocumentoImportado devolucao(int numero, const QStringList& referidas) {
    TDocumentoImportado d = nota(1, QStringLiteral("Entrada"), 55, numero, nfeteste::kCliente);
    QString grupos;
    for (const QString& chave : referidas)
        grupos += QStringLiteral("<NFref><refNFe>%1</refNFe></NFref>").arg(chave);
    grupos += QStringLiteral("<NFref><refNF><cUF>35</cUF><mod>01</mod><nNF>77</nNF></refNF></NFref>");
    d.XML = QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"><ide><nNF>%2</nNF>%3<finNFe>4</finNFe>"
                           "</ide></infNFe></NFe></nfeProc>")
                .arg(d.Chave, QString::number(numero), grupos);
    return d;
}

void confereBancoAntigo(QSqlDatabase db) {
    tiraColunasNovas(db);
    const QString semParte = QStringLiteral(""); // stored as the import stores it: not NULL
    const TDocumentoImportado nfce7 = nota(1, QStringLiteral("Saida"), 65, 7, semParte);
    const TDocumentoImportado entrada7 = nota(1, QStringLiteral("Entrada"), 55, 7, nfeteste::kFornecedorA);
    const TDocumentoImportado servico = nfse(1, QStringLiteral("123456789012"), nfeteste::kCliente);
    guardaComoAntes(db, nfce7);
    guardaComoAntes(db, entrada7);
    guardaComoAntes(db, servico);
    const QString venda1 = nota(1, QStringLiteral("Saida"), 55, 1, nfeteste::kCliente).Chave;
    const QString venda2 = nota(1, QStringLiteral("Saida"), 55, 2, nfeteste::kCliente).Chave;
    const TDocumentoImportado retorno = devolucao(30, {venda1, venda2});
    guardaComoAntes(db, retorno);
    const int idRetorno = idDaLinha(db, retorno);
    const int idNfce7 = idDaLinha(db, nfce7);
    const int idEntrada7 = idDaLinha(db, entrada7);
    const int idServico = idDaLinha(db, servico);
    ASSERT_NE(idNfce7, 0);
    ASSERT_NE(idEntrada7, 0);
    ASSERT_NE(idServico, 0);

    using R = TInsercao::TResultado;
    {
        // The first import of the new version: NFC-e 7 of cNF 777 is the
        // stored NFC-e 7's conflict, read from the column filled from its XML.
        const TTabelaImportada tabela(db);
        const TDocumentoImportado outroCodigo = nota(1, QStringLiteral("Saida"), 65, 7, semParte, 1, 777);
        EXPECT_EQ(tabela.ProcuraConflito(outroCodigo).ID, idNfce7);
        // 17240111222333000181650010000000071000000075: characters 7 to 34
        // are the CNPJ 11222333000181, model 65, series 001, number 000000007.
        EXPECT_EQ(documentoDaLinha(db, idNfce7), QStringLiteral("1122233300018165001000000007"));
        // the entry's key (issued by the store, as nota() makes it): model 55
        EXPECT_EQ(documentoDaLinha(db, idEntrada7), QStringLiteral("1122233300018155001000000007"));
        EXPECT_EQ(documentoDaLinha(db, idServico), QString()); // an NFS-e has no key
        EXPECT_EQ(referenciasDaLinha(db, idServico), QString());
        EXPECT_EQ(referenciasDaLinha(db, idNfce7), QString());
        EXPECT_EQ(referenciasDaLinha(db, idRetorno), venda1 + QLatin1Char(' ') + venda2);
        EXPECT_EQ(tabela.InsereSeNovo(outroCodigo, true).Resultado, R::Conflito);
        EXPECT_EQ(
            tabela.InsereSeNovo(nota(1, QStringLiteral("Saida"), 55, 7, nfeteste::kCliente, 1, 777), true).Linha.ID,
            idEntrada7);
        EXPECT_EQ(tabela.InsereSeNovo(nfce7, true).Resultado, R::JaGravada);
        EXPECT_EQ(tabela.InsereSeNovo(entrada7, false).Resultado, R::JaGravada);
        const TDocumentoImportado nfce8 = nota(1, QStringLiteral("Saida"), 65, 8, semParte);
        EXPECT_EQ(tabela.InsereSeNovo(nfce8, true).Resultado, R::Inserida);
        EXPECT_EQ(documentoDaLinha(db, idDaLinha(db, nfce8)), QStringLiteral("1122233300018165001000000008"));
        EXPECT_EQ(tabela.Conta(), 5);
    }
    // A station of the earlier version stores NFC-e 9 meanwhile; the next
    // import finds its conflict too, and changes nothing else of the table.
    const TDocumentoImportado nfce9 = nota(1, QStringLiteral("Saida"), 65, 9, semParte);
    guardaComoAntes(db, nfce9);
    const int idNfce9 = idDaLinha(db, nfce9);
    EXPECT_EQ(documentoDaLinha(db, idNfce9), QStringLiteral("(nulo)"));
    EXPECT_EQ(referenciasDaLinha(db, idNfce9), QStringLiteral("(nulo)"));
    const TTabelaImportada proxima(db);
    EXPECT_EQ(proxima.InsereSeNovo(nota(1, QStringLiteral("Saida"), 65, 9, semParte, 1, 777), true).Linha.ID, idNfce9);
    EXPECT_EQ(documentoDaLinha(db, idNfce9), QStringLiteral("1122233300018165001000000009"));
    EXPECT_EQ(referenciasDaLinha(db, idNfce9), QString());
    EXPECT_EQ(documentoDaLinha(db, idNfce7), QStringLiteral("1122233300018165001000000007"));
    EXPECT_EQ(proxima.Conta(), 6);
}

// The access keys of the NF-e of numbers 1 to n, sales of the store.
QStringList vendas(int n) {
    QStringList chaves;
    for (int i = 1; i <= n; ++i)
        chaves << nota(1, QStringLiteral("Saida"), 55, i, nfeteste::kCliente).Chave;
    return chaves;
}

// Each TColuna stands for its own column of ColunasImportadas, and every
// column has its TColuna: a column put in the list anywhere but last shows
// here.
TEST(TabelaImportada, CadaTColunaNomeiaASuaColuna) {
    const std::vector<std::pair<TColuna, const char*>> colunas = {
        {TColuna::ID, "ID"},
        {TColuna::Origem, "Origem"},
        {TColuna::Modelo, "Modelo"},
        {TColuna::Numero, "Numero"},
        {TColuna::Data_Emissao, "Data_Emissao"},
        {TColuna::Valor, "Valor"},
        {TColuna::Situacao, "Situacao"},
        {TColuna::XML, "XML"},
        {TColuna::CNPJ_CPF, "CNPJ_CPF"},
        {TColuna::Razao_Social, "Razao_Social"},
        {TColuna::Loja, "Loja"},
        {TColuna::Documento, "Documento"},
        {TColuna::Referencias, "Referencias"},
    };
    ASSERT_EQ(ColunasImportadas().size(), colunas.size());
    for (const auto& [coluna, nome] : colunas) {
        SCOPED_TRACE(nome);
        EXPECT_STREQ(ColunasImportadas().at(static_cast<std::size_t>(coluna)).Nome, nome);
    }
}

TEST(TabelaImportada, ReferenciasDoXml) {
    const QStringList v = vendas(23);
    const QString ide = QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"><ide>%2</ide>%3</infNFe>"
                                       "</NFe></nfeProc>");
    const QString chave = nota(1, QStringLiteral("Entrada"), 55, 30, nfeteste::kCliente).Chave;
    const auto grupo = [](const QString& k) { return QStringLiteral("<NFref><refNFe>%1</refNFe></NFref>").arg(k); };
    const QString nada;
    struct TCaso {
        const char* nome;
        QString xml;
        QString esperado;
    };
    const TCaso casos[] = {
        {"sem NFref", nota(1, QStringLiteral("Saida"), 55, 1, QString()).XML, QString()},
        {"duas NF-e e uma nota em papel", devolucao(30, {v[0], v[1]}).XML, v[0] + QLatin1Char(' ') + v[1]},
        {"a mesma NF-e duas vezes", devolucao(30, {v[2], v[2]}).XML, v[2]},
        {"chave de 3 caracteres", devolucao(30, {QStringLiteral("123")}).XML, QString()},
        {"chave com espaços em volta", ide.arg(chave, grupo(QStringLiteral("  ") + v[3] + QStringLiteral("\n")), nada),
         v[3]},
        {"refNFe fora do ide",
         ide.arg(chave, nada, QStringLiteral("<infAdic><obsCont>%1</obsCont></infAdic>").arg(grupo(v[4]))), QString()},
        {"NFref num comentário", ide.arg(chave, QStringLiteral("<!-- %1 -->").arg(grupo(v[5])), nada), QString()},
        // 22 keys and their 21 blanks are 989 characters; a 23rd would pass
        // the column's 1,000
        {"23 NF-e", devolucao(30, v).XML, QStringList(v.mid(0, 22)).join(QLatin1Char(' '))},
        {"NFS-e", QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse></CompNfse>"), QString()},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r = nfe::ReferenciasDoXml(c.xml);
        EXPECT_FALSE(r.isNull());
        EXPECT_EQ(r, c.esperado);
    }
}

// Each way of storing a row gives Documento and Referencias a value, empty
// where the document has none: an NFS-e, an NF-e whose key stands as a
// character reference in its XML, an NF-e referencing none; both of a
// return.
void confereColunasGravadas(QSqlDatabase db) {
    const TTabelaImportada tabela(db);
    const QStringList v = vendas(2);
    const TDocumentoImportado retorno = devolucao(30, v);
    TDocumentoImportado comReferencia = nota(1, QStringLiteral("Saida"), 55, 31, nfeteste::kCliente);
    comReferencia.XML.replace(comReferencia.Chave, comReferencia.Chave.left(43) + QStringLiteral("&#") +
                                                       QString::number(comReferencia.Chave.at(43).unicode()) +
                                                       QLatin1Char(';'));
    const TDocumentoImportado simples = nota(1, QStringLiteral("Saida"), 65, 32, QStringLiteral(""));
    const TDocumentoImportado servico = nfse(1, QStringLiteral("123456789012"), nfeteste::kCliente);
    const TDocumentoImportado outroServico = nfse(1, QStringLiteral("777"), nfeteste::kCliente);
    ASSERT_EQ(tabela.InsereSeNovo(retorno, true).Resultado, TInsercao::TResultado::Inserida);
    ASSERT_EQ(tabela.InsereSeNovo(comReferencia, true).Resultado, TInsercao::TResultado::Inserida);
    tabela.Insere(simples);
    ASSERT_FALSE(tabela.InsereNFSeSeNova(servico).has_value());
    tabela.Insere(outroServico);
    struct TCaso {
        const char* nome;
        const TDocumentoImportado& doc;
        QString documento;
        QString referencias;
    };
    const TCaso casos[] = {
        {"devolução", retorno, retorno.Chave.mid(6, 28), v.join(QLatin1Char(' '))},
        {"chave como referência de caractere", comReferencia, QString(), QString()},
        {"NFC-e", simples, simples.Chave.mid(6, 28), QString()},
        {"NFS-e de InsereNFSeSeNova", servico, QString(), QString()},
        {"NFS-e de Insere", outroServico, QString(), QString()},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = idDaLinha(db, c.doc);
        ASSERT_NE(id, 0);
        EXPECT_EQ(documentoDaLinha(db, id), c.documento);
        EXPECT_EQ(referenciasDaLinha(db, id), c.referencias);
    }
}

TEST(TabelaImportada, ColunasGravadasNoFirebird) {
    testsupport::FirebirdTestDb banco;
    confereColunasGravadas(banco.db());
}

TEST(TabelaImportada, ColunasGravadasNoServidorFirebird) {
    QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
    testsupport::FirebirdServidorTestDb banco;
    confereColunasGravadas(banco.db());
}

TEST(TabelaImportada, ColunasGravadasNoMariaDB) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    confereColunasGravadas(banco.db());
}

TEST(TabelaImportada, BancoAntigoGanhaAColunaNoFirebird) {
    testsupport::FirebirdTestDb banco;
    confereBancoAntigo(banco.db());
}

TEST(TabelaImportada, BancoAntigoGanhaAColunaNoMariaDB) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    confereBancoAntigo(banco.db());
}

// What this connection has read so far: on Firebird the pages fetched, on
// MariaDB the rows its handlers read (by key, next in an index, and in a
// scan).
qlonglong lidoAteAgora(QSqlDatabase db) {
    if (db.driverName() == QLatin1String("QIBASE"))
        return paginasLidas(db);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_key', "
                               "'Handler_read_next', 'Handler_read_rnd_next')")))
        return -1;
    qlonglong soma = 0;
    while (q.next())
        soma += q.value(1).toLongLong();
    return soma;
}

// Entry NF-e 7 of 300 suppliers in store 1 beside supplier A's NF-e 7 and 8:
// each conflict look-up of A's 7 reads as much as the same look-up of A's
// 8, which no other row shares (a look-up that read the number's rows would
// read every one of the 300).
void confereNumeroRepetido(QSqlDatabase db) {
    constexpr int kFornecedores = 300;
    const TTabelaImportada tabela(db);
    const auto entrada = [](int numero, const QString& fornecedor, int cNF = -1) {
        TDocumentoImportado d = nota(1, QStringLiteral("Entrada"), 55, numero, fornecedor, 1, cNF);
        nfeteste::Documento n;
        n.nNF = numero;
        n.emitente = fornecedor;
        n.cNF = cNF;
        d.Chave = nfeteste::chave(n);
        d.XML =
            QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"></infNFe></NFe></nfeProc>").arg(d.Chave);
        return d;
    };
    for (int i = 0; i < kFornecedores; ++i)
        tabela.Insere(entrada(7, QString::number(20000000000000LL + i * 1000)));
    tabela.Insere(entrada(7, nfeteste::kFornecedorA));
    tabela.Insere(entrada(8, nfeteste::kFornecedorA));
    ASSERT_EQ(tabela.Conta(), kFornecedores + 2);

    const std::vector<TConsulta> consultas = {
        {"ProcuraConflito",
         [&](int numero) { return tabela.ProcuraConflito(entrada(numero, nfeteste::kFornecedorA, 777)).ID != 0; }},
        {"InsereSeNovo de outro cNF",
         [&](int numero) {
             return tabela.InsereSeNovo(entrada(numero, nfeteste::kFornecedorA, 777), false).Resultado ==
                    TInsercao::TResultado::Conflito;
         }},
        {"InsereSeNovo de NF-e guardada",
         [&](int numero) {
             return tabela.InsereSeNovo(entrada(numero, nfeteste::kFornecedorA), false).Resultado ==
                    TInsercao::TResultado::JaGravada;
         }},
    };
    confereLeituraIgual(db, consultas, 7, 8, lidoAteAgora,
                        "número de " + std::to_string(kFornecedores + 1) + " fornecedores");
    ASSERT_EQ(tabela.Conta(), kFornecedores + 2);
}

TEST(TabelaImportada, NumeroDeMuitosFornecedoresNoFirebird) {
    testsupport::FirebirdTestDb banco;
    confereNumeroRepetido(banco.db());
}

TEST(TabelaImportada, NumeroDeMuitosFornecedoresNoMariaDB) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    confereNumeroRepetido(banco.db());
}

} // namespace
