#pragma once

// A database as an earlier version of the program made it: the
// stored-document table without the columns that came later (Documento,
// Referencias), their indexes, the tables that came later (sped_saldos) and
// the version table; and rows stored as a station of that version stores
// them.

#include "imports/tabelaimportada.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

namespace bancoantigo {

inline void executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
}

// Takes the database back to the table of the first version.
inline void tiraColunasNovas(QSqlDatabase db) {
    const bool firebird = db.driverName() == QLatin1String("QIBASE");
    executa(db, QStringLiteral("DROP TABLE sped_versao_esquema"));
    executa(db, QStringLiteral("DROP TABLE sped_saldos"));
    for (const char* coluna : {"documento", "referencias"}) {
        const QString indice = QStringLiteral("sped_nfe_importada_") + QLatin1String(coluna);
        executa(db, firebird ? QStringLiteral("DROP INDEX ") + indice
                             : QStringLiteral("DROP INDEX %1 ON sped_nfe_nfce_nfse_importada").arg(indice));
        executa(db, QStringLiteral("ALTER TABLE sped_nfe_nfce_nfse_importada DROP ") + QLatin1String(coluna));
    }
}

// Stores the document as a station of an earlier version does: its ten
// columns, nothing in Documento nor Referencias.
inline void guardaComoAntes(QSqlDatabase db, const importacao::TDocumentoImportado& d) {
    executa(db,
            QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, "
                           "Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {d.Origem, QString::number(d.Modelo), d.Numero, d.Data_Emissao, d.Valor, d.Situacao, d.XML, d.CNPJ_CPF,
             d.Razao_Social, d.Loja});
}

} // namespace bancoantigo
