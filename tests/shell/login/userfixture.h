#pragma once

// Users for the tests of the login and the users table.

#include "shell/login/passwordhash.h"
#include "shell/login/users.h"

#include <QHash>
#include <QString>

namespace testsupport {

// Hashing is slow on purpose: the fixtures hash each password once and share the result.
inline QString hashOf(const QString& password)
{
    static QHash<QString, QString> cache;
    auto it = cache.constFind(password);
    if (it == cache.cend())
        it = cache.insert(password, shell::PasswordHash::hash(password));
    return it.value();
}

// Stores a user with the given password and permissions; returns its row.
inline qint64 insertUser(shell::UsersTable& users, const QString& nome, const QString& nivel,
                         const QString& senha, const shell::PermissionValues& permissoes)
{
    shell::UserRecord u;
    u.nome = nome;
    u.nivel = nivel;
    u.senhaHash = hashOf(senha);
    u.permissoes = permissoes;
    return users.insert(u);
}

} // namespace testsupport
