#!/usr/bin/python3
"""Writes the iPhone backup folders the tests read, from nothing but this program's own idea
of the format: property lists (plistlib), the manifest and the phone's databases (sqlite3)
and, for encrypted backups, the keybag, key wrapping and AES-CBC of Debian's
python3-cryptography, so the program's decryption is checked against another implementation.

Usage: iphone_gerar_backup.py DESTINO

DESTINO receives one folder per case (see CASOS at the end). Everything is deterministic: the
same script writes the same bytes. Iteration counts are small so the tests stay fast.
"""
import datetime
import hashlib
import os
import plistlib
import random
import shutil
import sqlite3
import struct
import sys
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.keywrap import aes_key_wrap

SENHA = "senha de teste"
UTC = datetime.timezone.utc
EPOCA_APPLE = 978307200


def data_utc(*partes):
    return datetime.datetime(*partes)  # plistlib writes naive datetimes as UTC


class Aleatorio:
    """Deterministic bytes."""

    def __init__(self, semente):
        self.r = random.Random(semente)

    def bytes(self, n):
        return bytes(self.r.getrandbits(8) for _ in range(n))


# ---- Keybag and encryption ----------------------------------------------------------------


def registro(tag, valor):
    assert len(tag) == 4
    return tag.encode() + struct.pack(">I", len(valor)) + valor


def inteiro(v):
    return struct.pack(">I", v)


class Cofre:
    """The keys of one encrypted backup: class keys wrapped under the password's key."""

    CLASSES = (1, 2, 3, 4, 5, 6, 7, 11)

    def __init__(self, senha, aleatorio, iter_dp=3, iter_sha1=2):
        self.a = aleatorio
        self.salt_dp = self.a.bytes(20)
        self.salt = self.a.bytes(20)
        primeira = hashlib.pbkdf2_hmac("sha256", senha.encode(), self.salt_dp, iter_dp, 32)
        self.kek = hashlib.pbkdf2_hmac("sha1", primeira, self.salt, iter_sha1, 32)
        self.iter_dp = iter_dp
        self.iter_sha1 = iter_sha1
        self.chaves = {c: self.a.bytes(32) for c in self.CLASSES}

    def keybag(self):
        b = registro("VERS", inteiro(4)) + registro("TYPE", inteiro(1))
        b += registro("UUID", self.a.bytes(16)) + registro("HMCK", self.a.bytes(40))
        b += registro("WRAP", inteiro(0)) + registro("SALT", self.salt) + registro("ITER", inteiro(self.iter_sha1))
        b += registro("DPWT", inteiro(1)) + registro("DPIC", inteiro(self.iter_dp)) + registro("DPSL", self.salt_dp)
        for c, chave in self.chaves.items():
            # Class 11 is wrapped by the device only (WRAP 1): never unwrapped from a backup.
            wrap = 1 if c == 11 else (3 if c in (1, 2) else 2)
            embrulhada = aes_key_wrap(self.kek, chave) if wrap & 2 else self.a.bytes(40)
            b += registro("UUID", self.a.bytes(16)) + registro("CLAS", inteiro(c)) + registro("WRAP", inteiro(wrap))
            b += registro("KTYP", inteiro(0)) + registro("WPKY", embrulhada)
        return b

    def blob(self, chave_arquivo, classe=3):
        return struct.pack("<I", classe) + aes_key_wrap(self.chaves[classe], chave_arquivo)


def cifrar(chave, dados, preenchimento=True):
    if preenchimento:
        n = 16 - len(dados) % 16
        dados = dados + bytes([n]) * n
    c = Cipher(algorithms.AES(chave), modes.CBC(bytes(16))).encryptor()
    return c.update(dados) + c.finalize()


# ---- Keyed-archive blobs of the manifest -------------------------------------------------


def blob_arquivo(tamanho=None, modificado=None, chave=None, extra=None):
    raiz = {"$class": plistlib.UID(3), "Mode": 33188, "Flags": 0, "ProtectionClass": 3}
    if tamanho is not None:
        raiz["Size"] = tamanho
    if modificado is not None:
        raiz["LastModified"] = modificado
    objetos = ["$null", raiz, None, {"$classname": "MBFile", "$classes": ["MBFile", "NSObject"]}]
    if chave is not None:
        raiz["EncryptionKey"] = plistlib.UID(2)
        objetos[2] = {"NS.data": chave, "$class": plistlib.UID(4)}
        objetos.append({"$classname": "NSMutableData", "$classes": ["NSMutableData", "NSData", "NSObject"]})
    else:
        objetos[2] = "sem chave"
    if extra:
        raiz.update(extra)
    arquivo = {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": plistlib.UID(1)}, "$objects": objetos}
    return plistlib.dumps(arquivo, fmt=plistlib.FMT_BINARY)


def id_de(dominio, caminho):
    return hashlib.sha1(f"{dominio}-{caminho}".encode()).hexdigest()


# ---- One backup folder --------------------------------------------------------------------


class Backup:
    """Files of one backup, written by escrever()."""

    def __init__(self, aparelho="iPhone de Teste", produto="iPhone14,5", versao="17.2",
                 data=data_utc(2024, 3, 1, 12, 0, 0)):
        self.info = {"Device Name": aparelho, "Display Name": aparelho, "Product Type": produto,
                     "Product Version": versao, "Last Backup Date": data, "Build Version": "21C62"}
        self.manifesto = {"Version": "10.0", "Date": data, "IsEncrypted": False, "WasPasscodeSet": True,
                          "Lockdown": {"DeviceName": aparelho, "ProductVersion": versao, "ProductType": produto}}
        self.arquivos = []  # (fileID, domain, relativePath, flags, blob or None, bytes or None)
        self.wal_manifesto = False
        self.sql_manifesto = None  # run on Manifest.db after its rows are written
        self.estragar_manifesto = None  # called with the path of the plain Manifest.db once written

    def arquivo(self, dominio, caminho, dados, modificado=1700000000, ausente=False, blob=None, id=None,
                no_topo=False, especial=None):
        """A file; `dados` None lists it with no bytes. `especial(cofre, chave, dados)` gives the
        stored bytes and the blob of an encrypted backup's file made on purpose wrong."""
        self.arquivos.append({"id": id or id_de(dominio, caminho), "dominio": dominio, "caminho": caminho,
                              "dados": dados, "modificado": modificado, "ausente": ausente, "blob": blob,
                              "no_topo": no_topo, "especial": especial})

    def pasta_manifesto(self, dominio, caminho):
        """A folder row (flags 2): never listed as a file."""
        self.arquivos.append({"id": id_de(dominio, caminho), "dominio": dominio, "caminho": caminho, "pasta": True})

    def escrever(self, destino, senha=None, aleatorio=None):
        if os.path.exists(destino):
            shutil.rmtree(destino)
        os.makedirs(destino)
        cofre = None
        if senha is not None:
            cofre = Cofre(senha, aleatorio or Aleatorio(os.path.basename(destino).encode()))
            self.manifesto["IsEncrypted"] = True
            self.manifesto["BackupKeyBag"] = cofre.keybag()
        linhas = []
        a = aleatorio or Aleatorio(b"arquivos")
        for f in self.arquivos:
            if f.get("pasta"):
                linhas.append((f["id"], f["dominio"], f["caminho"], 2, blob_arquivo(modificado=1700000000)))
                continue
            dados = f["dados"]
            blob = f["blob"]
            gravado = dados
            if cofre is not None and dados is not None:
                chave = a.bytes(32)
                gravado = cifrar(chave, dados)
                if f["especial"]:
                    gravado, blob = f["especial"](cofre, chave, dados)
                elif blob is None:
                    blob = blob_arquivo(len(dados), f["modificado"], cofre.blob(chave))
            elif blob is None and dados is not None:
                blob = blob_arquivo(len(dados), f["modificado"])
            linhas.append((f["id"], f["dominio"], f["caminho"], 1, blob))
            if dados is not None and not f["ausente"]:
                pasta = destino if f["no_topo"] or len(f["id"]) < 2 else os.path.join(destino, f["id"][:2])
                os.makedirs(pasta, exist_ok=True)
                with open(os.path.join(pasta, f["id"]), "wb") as s:
                    s.write(gravado)

        db = os.path.join(destino, "Manifest.db")
        criar_manifesto(db, linhas, self.wal_manifesto, self.sql_manifesto)
        if self.estragar_manifesto:
            self.estragar_manifesto(db)
        if cofre is not None:
            chave = a.bytes(32)
            with open(db, "rb") as e:
                claro = e.read()
            with open(db, "wb") as s:
                s.write(cifrar(chave, claro))
            self.manifesto["ManifestKey"] = cofre.blob(chave, 4)
        with open(os.path.join(destino, "Info.plist"), "wb") as s:
            plistlib.dump(self.info, s, fmt=plistlib.FMT_XML)
        with open(os.path.join(destino, "Manifest.plist"), "wb") as s:
            plistlib.dump(self.manifesto, s, fmt=plistlib.FMT_BINARY)


def criar_manifesto(caminho, linhas, wal=False, sql_depois=None):
    con = sqlite3.connect(caminho)
    if wal:
        con.execute("PRAGMA journal_mode=WAL")
    con.execute("CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB)")
    con.execute("CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB)")
    con.executemany("INSERT INTO Files VALUES (?, ?, ?, ?, ?)", linhas)
    if sql_depois:
        con.executescript(sql_depois)
    con.commit()
    con.close()


def banco(script, wal=False):
    """The bytes of a new SQLite database made by `script`."""
    import tempfile

    with tempfile.TemporaryDirectory() as t:
        caminho = os.path.join(t, "b.sqlite")
        con = sqlite3.connect(caminho)
        if wal:
            con.execute("PRAGMA journal_mode=WAL")
        con.executescript(script)
        con.commit()
        con.close()
        with open(caminho, "rb") as e:
            return e.read()


def png(largura, altura, cor):
    """A small valid PNG of one colour with a lighter diagonal band."""
    linhas = b""
    for y in range(altura):
        linha = b"\x00"
        for x in range(largura):
            claro = abs(x - y) < largura // 6
            linha += bytes(min(255, c + 90) if claro else c for c in cor)
        linhas += linha

    def bloco(tipo, dados):
        return struct.pack(">I", len(dados)) + tipo + dados + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF)

    cabeca = struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + bloco(b"IHDR", cabeca) + bloco(b"IDAT", zlib.compress(linhas)) + bloco(b"IEND", b"")


# ---- The phone ----------------------------------------------------------------------------

CAMERA = "CameraRollDomain"
HOME = "HomeDomain"


def celular_simples(b):
    """A small phone: photos, one database in WAL mode, one file listed but missing."""
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(48, 32, (40, 90, 160)), modificado=1709251200)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0002.HEIC", b"heic" * 100, modificado=1709251300)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0003.MOV", bytes(range(256)) * 3 + b"x", modificado=1709251400)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0004.JPG", None, modificado=1709251500)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0005.PNG", b"sumiu", ausente=True)
    b.arquivo(HOME, "Library/SMS/sms.db",
              banco("CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, chat_identifier TEXT);"
                    "INSERT INTO chat VALUES (1, '+5511987654321');", wal=True))
    b.arquivo(HOME, "Library/Vazio.txt", b"")
    b.arquivo(HOME, "Library/Bloco.bin", bytes(range(16)) * 4)
    b.arquivo(HOME, "Library/NoTopo.txt", b"direto na pasta do backup", no_topo=True)
    b.pasta_manifesto(CAMERA, "Media/DCIM/100APPLE")


# ---- A whole phone ------------------------------------------------------------------------

MEMOS = "AppDomainGroup-group.com.apple.VoiceMemos.shared"
MEDIA = "MediaDomain"
WHATSAPP = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared"
WHATSAPP_SMB = "AppDomainGroup-group.net.whatsapp.WhatsAppSMB.shared"


def corpo_rico(texto):
    """An archived rich-text blob holding `texto` as this program reads it."""
    t = texto.encode()
    tamanho = bytes([len(t)]) if len(t) < 0x80 else b"\x81" + struct.pack("<H", len(t))
    return b"\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x12NSAttributedString\x00\x84\x84\x08NSObject\x00\x85\x92\x84\x84\x84\x08NSString\x01\x94\x84\x01+" + tamanho + t + b"\x86\x84\x02iI\x01\x05\x92"


def texto_sql(v):
    return "NULL" if v is None else "'" + v.replace("'", "''") + "'"


def celular_completo(b):
    """Every category, with the cases the summary and the save must carry."""
    # Photos: dated by the library (seconds, nanoseconds), one in the trash, one outside it.
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(64, 48, (30, 90, 170)), modificado=1600000000)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.AAE", b"<plist/>", modificado=1600000000)
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0002.PNG", png(48, 64, (170, 40, 40)), modificado=1600000000)
    b.arquivo(CAMERA, "Media/DCIM/101APPLE/IMG_0003.MOV", b"\x00\x00\x00\x18ftypqt  " + bytes(200), modificado=1600000000)
    b.arquivo(CAMERA, "Media/DCIM/101APPLE/IMG_0004.HEIC", b"\x00\x00\x00\x18ftypheic" + bytes(300), modificado=1709251200)
    b.arquivo(CAMERA, "Media/PhotoData/Thumbnails/V2/IMG_0001.JPG", b"miniatura")
    b.arquivo(CAMERA, "Media/PhotoData/Photos.sqlite", banco(
        "CREATE TABLE ZASSET (Z_PK INTEGER PRIMARY KEY, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZDATECREATED TIMESTAMP,"
        " ZTRASHEDSTATE INTEGER);"
        "INSERT INTO ZASSET VALUES (1, 'DCIM/100APPLE', 'IMG_0001.PNG', 700000000.5, 0);"
        "INSERT INTO ZASSET VALUES (2, 'DCIM/100APPLE', 'IMG_0002.PNG', 710000000, 1);"
        "INSERT INTO ZASSET VALUES (3, 'DCIM/101APPLE', 'IMG_0003.MOV', 720000000000000000, 0);"
        "INSERT INTO ZASSET VALUES (4, 'DCIM/100APPLE', 'IMG_9999.PNG', 700000000, 0);", wal=True))
    # Recordings: one labelled, one not, one of the older place.
    b.arquivo(MEMOS, "Recordings/20230308 101010.M4A", b"\x00\x00\x00\x20ftypM4A " + bytes(100), modificado=1678270210)
    b.arquivo(MEMOS, "Recordings/20230309 090000.m4a", b"\x00\x00\x00\x20ftypM4A " + bytes(50), modificado=1678352400)
    b.arquivo(MEDIA, "Media/Recordings/antiga.m4a", b"\x00\x00\x00\x20ftypM4A " + bytes(20), modificado=1500000000)
    b.arquivo(MEMOS, "Recordings/CloudRecordings.db", banco(
        "CREATE TABLE ZCLOUDRECORDING (Z_PK INTEGER PRIMARY KEY, ZPATH VARCHAR, ZCUSTOMLABEL VARCHAR);"
        "INSERT INTO ZCLOUDRECORDING VALUES (1, '/var/mobile/Media/Recordings/20230308 101010.M4A', 'Reunião: 12/03');"
        "INSERT INTO ZCLOUDRECORDING VALUES (2, '20230309 090000.m4a', '   ');"))
    # Contacts.
    b.arquivo(HOME, "Library/AddressBook/AddressBook.sqlitedb", banco(
        "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT, Organization TEXT);"
        "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, label INTEGER, value TEXT);"
        "INSERT INTO ABPerson VALUES (1, 'Maria', 'Souza', NULL);"
        "INSERT INTO ABPerson VALUES (2, 'Bruno', NULL, '');"
        "INSERT INTO ABPerson VALUES (3, NULL, ' ', 'Padaria Central');"
        "INSERT INTO ABPerson VALUES (4, NULL, NULL, NULL);"
        "INSERT INTO ABPerson VALUES (5, NULL, NULL, NULL);"
        "INSERT INTO ABMultiValue VALUES (1, 1, 3, 1, '+55 (11) 98765-4321');"
        "INSERT INTO ABMultiValue VALUES (2, 1, 4, 1, 'Maria@Exemplo.com');"
        "INSERT INTO ABMultiValue VALUES (3, 2, 3, 1, '11 3333-4444');"
        "INSERT INTO ABMultiValue VALUES (4, 3, 3, 1, '0800 123 4567');"
        "INSERT INTO ABMultiValue VALUES (5, 4, 4, 1, 'ze@exemplo.com');"
        "INSERT INTO ABMultiValue VALUES (6, 4, 5, 1, 'http://nao.conta');"
        "INSERT INTO ABMultiValue VALUES (7, 9, 3, 1, '999999999');"))
    # Messages: a chat named by the contacts, a group, a chat whose only message is blank.
    b.arquivo(MEDIA, "Library/SMS/Attachments/ab/01/IMG_5001.PNG", png(40, 40, (20, 140, 60)), modificado=1678307300)
    b.arquivo(MEDIA, "Library/SMS/Attachments/cd/02/audio.caf", b"caff" + bytes(60), modificado=1678307400)
    b.arquivo(MEDIA, "Library/SMS/Attachments/ef/03/orfao.jpg", b"orfao", modificado=1678307500)
    rico = corpo_rico("Tudo ótimo!").hex()
    b.arquivo(HOME, "Library/SMS/sms.db", banco(
        "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, guid TEXT, chat_identifier TEXT, display_name TEXT);"
        "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, guid TEXT, text TEXT, attributedBody BLOB, date INTEGER,"
        " is_from_me INTEGER, handle_id INTEGER);"
        "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER);"
        "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT, transfer_name TEXT);"
        "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
        "INSERT INTO chat VALUES (1, 'g1', '+5511987654321', '');"
        "INSERT INTO chat VALUES (2, 'g2', 'chat123456', 'Família');"
        "INSERT INTO chat VALUES (3, 'g3', '+5511000000000', NULL);"
        "INSERT INTO handle VALUES (1, '+5511987654321');"
        "INSERT INTO handle VALUES (2, '+551133334444');"
        "INSERT INTO handle VALUES (3, 'tio@exemplo.com');"
        "INSERT INTO handle VALUES (4, '+5511000000000');"
        "INSERT INTO message VALUES (1, 'm1', 'Oi, tudo bem?', NULL, 700000000, 0, 1);"
        f"INSERT INTO message VALUES (2, 'm2', NULL, x'{rico}', 700000100000000000, 1, 0);"
        "INSERT INTO message VALUES (3, 'm3', '\uFFFC', NULL, 700000200, 0, 1);"
        "INSERT INTO message VALUES (4, 'm4', 'Bom dia <b>família</b> & \"todos\"', NULL, 700000300, 0, 2);"
        "INSERT INTO message VALUES (5, 'm5', 'Olá a todos', NULL, 700000400, 0, 3);"
        "INSERT INTO message VALUES (6, 'm6', 'Oi!', NULL, 700000500, 1, 0);"
        "INSERT INTO message VALUES (7, 'm7', NULL, NULL, 700000600, 0, 2);"
        "INSERT INTO message VALUES (8, 'm8', '   ', NULL, 700000700, 0, 4);"
        "INSERT INTO message VALUES (9, 'm9', 'fora de qualquer conversa', NULL, 700000800, 0, 4);"
        "INSERT INTO chat_message_join VALUES (1, 1), (1, 2), (1, 3), (2, 4), (2, 5), (2, 6), (2, 7), (3, 8);"
        "INSERT INTO attachment VALUES (1, '~/Library/SMS/Attachments/ab/01/IMG_5001.PNG', 'foto.png');"
        "INSERT INTO attachment VALUES (2, '/var/mobile/Library/SMS/Attachments/cd/02/audio.caf', NULL);"
        "INSERT INTO attachment VALUES (3, '/private/var/mobile/Library/SMS/Attachments/ef/03/orfao.jpg', 'orfao.jpg');"
        "INSERT INTO attachment VALUES (4, '~/Library/SMS/Attachments/99/99/sumiu.jpg', 'sumiu.jpg');"
        "INSERT INTO message_attachment_join VALUES (3, 1), (7, 2), (9, 3), (8, 4);"))
    # WhatsApp: a chat with a media file, a group, a chat with nothing to keep.
    b.arquivo(WHATSAPP, "Message/Media/5511987654321@s.whatsapp.net/a/b/foto-wa.png", png(32, 24, (200, 160, 20)))
    b.arquivo(WHATSAPP, "ChatStorage.sqlite", banco(
        "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID VARCHAR, ZPARTNERNAME VARCHAR);"
        "CREATE TABLE ZWAMEDIAITEM (Z_PK INTEGER PRIMARY KEY, ZMEDIALOCALPATH VARCHAR, ZTITLE VARCHAR);"
        "CREATE TABLE ZWAGROUPMEMBER (Z_PK INTEGER PRIMARY KEY, ZCONTACTNAME VARCHAR);"
        "CREATE TABLE ZWAMESSAGE (Z_PK INTEGER PRIMARY KEY, ZCHATSESSION INTEGER, ZISFROMME INTEGER, ZTEXT VARCHAR,"
        " ZMESSAGEDATE TIMESTAMP, ZMEDIAITEM INTEGER, ZFROMJID VARCHAR, ZPUSHNAME VARCHAR, ZGROUPMEMBER INTEGER);"
        "INSERT INTO ZWACHATSESSION VALUES (1, '5511987654321@s.whatsapp.net', 'Maria');"
        "INSERT INTO ZWACHATSESSION VALUES (2, '123-456@g.us', 'Amigos');"
        "INSERT INTO ZWACHATSESSION VALUES (3, NULL, NULL);"
        "INSERT INTO ZWAMEDIAITEM VALUES (1, '/Media/5511987654321@s.whatsapp.net/a/b/foto-wa.png', NULL);"
        "INSERT INTO ZWAMEDIAITEM VALUES (2, 'Media/123-456@g.us/doc.pdf', 'contrato.pdf');"
        "INSERT INTO ZWAGROUPMEMBER VALUES (1, 'Carlos');"
        "INSERT INTO ZWAMESSAGE VALUES (1, 1, 0, 'Oi', 700000000.9, NULL, '5511987654321@s.whatsapp.net', 'Mari', NULL);"
        "INSERT INTO ZWAMESSAGE VALUES (2, 1, 1, NULL, 700000050, 1, NULL, NULL, NULL);"
        "INSERT INTO ZWAMESSAGE VALUES (3, 2, 0, 'E aí', 700000100, NULL, '123-456@g.us', 'Cadu', 1);"
        "INSERT INTO ZWAMESSAGE VALUES (4, 2, 0, 'Tudo certo', 700000200, NULL, '123-456@g.us', 'Dani', NULL);"
        "INSERT INTO ZWAMESSAGE VALUES (5, 2, 1, NULL, 700000300, 2, NULL, NULL, NULL);"
        "INSERT INTO ZWAMESSAGE VALUES (6, 3, 0, '   ', 700000400, NULL, NULL, NULL, NULL);"))
    # The business app: a database without its messages table (one warning).
    b.arquivo(WHATSAPP_SMB, "ChatStorage.sqlite", banco(
        "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID VARCHAR, ZPARTNERNAME VARCHAR);"))
    # Calls.
    b.arquivo(HOME, "Library/CallHistoryDB/CallHistory.storedata", banco(
        "CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, ZADDRESS, ZDATE TIMESTAMP, ZDURATION FLOAT,"
        " ZORIGINATED INTEGER, ZANSWERED INTEGER, ZNAME VARCHAR);"
        "INSERT INTO ZCALLRECORD VALUES (1, '+55 11 98765-4321', 700000000, 65.7, 1, 1, NULL);"
        "INSERT INTO ZCALLRECORD VALUES (2, '11 3333-4444', 700001000, 0, 0, 0, NULL);"
        "INSERT INTO ZCALLRECORD VALUES (3, CAST(x'30383030313233000000' AS BLOB), 700002000, 12, 0, 1, 'Padaria');"
        "INSERT INTO ZCALLRECORD VALUES (4, '+1 555 0100', NULL, 3, 0, 1, '  ');"))


def caso_celular(d):
    b = Backup(aparelho="iPhone da Ana")
    celular_completo(b)
    b.escrever(d)


def caso_celular_cifrado(d):
    b = Backup(aparelho="iPhone da Ana")
    celular_completo(b)
    b.escrever(d, senha=SENHA)


def caso_simples(d):
    b = Backup()
    celular_simples(b)
    b.escrever(d)


def arquivos_cifrados_com_defeito(b):
    """Files of an encrypted backup whose key or length is wrong on purpose."""

    def sem_tamanho(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(None, 1700000000, cofre.blob(chave))

    def tamanho_maior(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(len(dados) + 40, 1700000000, cofre.blob(chave))

    def sem_chave(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(len(dados), 1700000000)

    def chave_curta(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(len(dados), 1700000000, cofre.blob(chave)[:43])

    def classe_ausente(cofre, chave, dados):
        blob = struct.pack("<I", 9) + cofre.blob(chave)[4:]
        return cifrar(chave, dados), blob_arquivo(len(dados), 1700000000, blob)

    def classe_do_aparelho(cofre, chave, dados):
        blob = struct.pack("<I", 11) + cofre.blob(chave)[4:]
        return cifrar(chave, dados), blob_arquivo(len(dados), 1700000000, blob)

    def chave_longa(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(len(dados), 1700000000, cofre.blob(chave) + bytes(4))

    def cortado(cofre, chave, dados):
        return cifrar(chave, dados)[:-1], blob_arquivo(len(dados), 1700000000, cofre.blob(chave))

    def preenchimento_invalido(cofre, chave, dados):
        return cifrar(chave, dados + b"\x02\x03", preenchimento=False), blob_arquivo(None, 1700000000, cofre.blob(chave))

    texto = b"conteudo que nao fecha em blocos!"  # 33 bytes
    b.arquivo(HOME, "Library/Defeito/SemTamanho.txt", texto, especial=sem_tamanho)
    b.arquivo(HOME, "Library/Defeito/TamanhoMaior.txt", texto, especial=tamanho_maior)
    b.arquivo(HOME, "Library/Defeito/SemChave.txt", texto, especial=sem_chave)
    b.arquivo(HOME, "Library/Defeito/ChaveCurta.txt", texto, especial=chave_curta)
    b.arquivo(HOME, "Library/Defeito/ClasseAusente.txt", texto, especial=classe_ausente)
    b.arquivo(HOME, "Library/Defeito/ClasseDoAparelho.txt", texto, especial=classe_do_aparelho)
    b.arquivo(HOME, "Library/Defeito/ChaveLonga.txt", texto, especial=chave_longa)
    b.arquivo(HOME, "Library/Defeito/Cortado.txt", texto, especial=cortado)
    b.arquivo(HOME, "Library/Defeito/PreenchimentoInvalido.txt", b"quatorze bytes", especial=preenchimento_invalido)


def caso_cifrado(d):
    b = Backup(aparelho="iPhone Cifrado")
    celular_simples(b)
    arquivos_cifrados_com_defeito(b)
    b.escrever(d, senha=SENHA)


def visao_sem_fim(nome, colunas):
    """A view of `colunas` whose rows never end."""
    return (f"CREATE VIEW {nome} AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
            f"SELECT {colunas} FROM n;")


def caso_cifrado_hostil(d):
    """An encrypted backup whose messages database never ends its chats and whose second photo
    decrypts to fewer bytes than its manifest says."""
    b = Backup(aparelho="iPhone Hostil")
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(16, 16, (10, 120, 30)), modificado=1709251200)

    def tamanho_maior(cofre, chave, dados):
        return cifrar(chave, dados), blob_arquivo(len(dados) + 4000, 1709251300, cofre.blob(chave))

    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0002.PNG", png(16, 16, (200, 20, 30)), especial=tamanho_maior)
    b.arquivo(HOME, "Library/SMS/sms.db",
              banco("CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
                    "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER);"
                    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text, date, is_from_me, handle_id);" +
                    visao_sem_fim("chat", "x AS ROWID, 'c' AS chat_identifier, NULL AS display_name")))
    b.escrever(d, senha=SENHA)


def caso_cifrado_files_visao(d):
    """An encrypted backup whose manifest's Files is a view that never ends."""
    b = Backup()
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(8, 8, (200, 30, 30)))
    b.sql_manifesto = ("ALTER TABLE Files RENAME TO Arquivos;" +
                       visao_sem_fim("Files", "'ab' AS fileID, 'd' AS domain, 'p' AS relativePath, 1 AS flags, "
                                              "NULL AS file"))
    b.escrever(d, senha=SENHA)


def caso_cifrado_manifesto_danificado(d):
    """An encrypted backup of 300 photos whose manifest, before it was encrypted, had its middle
    page of Files overwritten with zeros (the password is right). Beside the folder,
    `<folder>.legiveis` lists the relative paths whose rows SQLite can still read, one a line."""
    b = Backup(aparelho="iPhone Danificado")
    for i in range(1, 301):
        b.arquivo(CAMERA, f"Media/DCIM/100APPLE/IMG_{i:04d}_{'x' * 60}.JPG", b"foto %d" % i)

    def zerar_folha_do_meio(db):
        con = sqlite3.connect(db)
        folhas = [p for (p,) in con.execute("SELECT pageno FROM dbstat WHERE name = 'Files' AND pagetype = 'leaf' ORDER BY path")]
        tamanho = con.execute("PRAGMA page_size").fetchone()[0]
        con.close()
        pagina = folhas[len(folhas) // 2]
        with open(db, "r+b") as f:
            f.seek((pagina - 1) * tamanho)
            f.write(bytes(tamanho))
        con = sqlite3.connect(db)
        legiveis = []
        for rowid in range(1, len(b.arquivos) + 1):
            try:
                legiveis += [c for (c,) in con.execute("SELECT relativePath FROM Files WHERE rowid = ?", (rowid,))]
            except sqlite3.DatabaseError:
                pass
        con.close()
        assert 0 < len(legiveis) < len(b.arquivos)
        with open(d + ".legiveis", "w") as s:
            s.write("".join(c + "\n" for c in legiveis))

    b.estragar_manifesto = zerar_folha_do_meio
    b.escrever(d, senha=SENHA)


def caso_so_info(d):
    os.makedirs(d)
    with open(os.path.join(d, "Info.plist"), "wb") as s:
        plistlib.dump({"Device Name": "Só Info", "Product Type": "iPhone12,8"}, s)


def caso_so_manifesto_db(d):
    os.makedirs(d)
    criar_manifesto(os.path.join(d, "Manifest.db"), [])


def caso_sem_tabela(d):
    b = Backup()
    b.escrever(d)
    os.remove(os.path.join(d, "Manifest.db"))
    con = sqlite3.connect(os.path.join(d, "Manifest.db"))
    con.execute("CREATE TABLE Outra (x)")
    con.commit()
    con.close()


def caso_manifesto_wal(d):
    b = Backup()
    b.wal_manifesto = True
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(8, 8, (200, 30, 30)))
    b.escrever(d)


def caso_cifrado_sem_manifestkey(d):
    b = Backup()
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(8, 8, (200, 30, 30)))
    b.escrever(d, senha=SENHA)
    with open(os.path.join(d, "Manifest.plist"), "rb") as e:
        m = plistlib.load(e)
    del m["ManifestKey"]
    with open(os.path.join(d, "Manifest.plist"), "wb") as s:
        plistlib.dump(m, s, fmt=plistlib.FMT_BINARY)


def caso_cifrado_manifesto_lixo(d):
    """The manifest key opens, but what it decrypts is no database."""
    b = Backup()
    b.escrever(d, senha=SENHA)
    # Encrypted under another key: the manifest key decrypts it into noise.
    with open(os.path.join(d, "Manifest.db"), "wb") as s:
        s.write(cifrar(Aleatorio(b"lixo").bytes(32), b"isto nao e um banco de dados" * 100))


def manifesto_estragado(d, estragar, senha=None, sql_manifesto=None):
    """A backup of one photo whose Manifest.db, as it lies in the folder (encrypted when the
    backup is), `estragar` turns into other bytes."""
    b = Backup()
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.PNG", png(8, 8, (200, 30, 30)))
    b.sql_manifesto = sql_manifesto
    b.escrever(d, senha=senha)
    db = os.path.join(d, "Manifest.db")
    with open(db, "rb") as e:
        dados = e.read()
    with open(db, "wb") as s:
        s.write(estragar(dados))


def metade(dados):
    """The first half, in whole AES blocks: a copy cut short."""
    return dados[:len(dados) // 2 // 16 * 16]


def caso_manifesto_cortado(d):
    manifesto_estragado(d, metade)


def caso_manifesto_vazio(d):
    manifesto_estragado(d, lambda dados: b"")


def caso_manifesto_formato(d):
    """The header's schema format number damaged: SQLite cannot read the file's schema."""
    manifesto_estragado(d, lambda dados: dados[:44] + b"\xff" * 4 + dados[48:])


def caso_cifrado_manifesto_cortado(d):
    manifesto_estragado(d, metade, senha=SENHA)


def caso_cifrado_manifesto_pagina1(d):
    """One block of the encrypted manifest overwritten: the decrypted first page holds noise
    where its b-tree header was."""
    manifesto_estragado(d, lambda dados: dados[:96] + bytes(16) + dados[112:], senha=SENHA)


def caso_cifrado_sem_tabela(d):
    """The password opens, the manifest decrypts into a database without the table Files."""
    manifesto_estragado(d, lambda dados: dados, senha=SENHA, sql_manifesto="ALTER TABLE Files RENAME TO Outra;")


def casos_de_descricao(d):
    """Folders for the description of a backup, one case each."""
    os.makedirs(d)

    def pasta(nome, info=None, manifesto=None, manifest_db=True, fmt_info=plistlib.FMT_XML, info_bruto=None):
        p = os.path.join(d, nome)
        os.makedirs(p)
        if info_bruto is not None:
            with open(os.path.join(p, "Info.plist"), "wb") as s:
                s.write(info_bruto)
        elif info is not None:
            with open(os.path.join(p, "Info.plist"), "wb") as s:
                plistlib.dump(info, s, fmt=fmt_info)
        if manifesto is not None:
            with open(os.path.join(p, "Manifest.plist"), "wb") as s:
                plistlib.dump(manifesto, s, fmt=plistlib.FMT_BINARY)
        if manifest_db is True:
            criar_manifesto(os.path.join(p, "Manifest.db"), [])
        elif manifest_db == "pasta":
            os.makedirs(os.path.join(p, "Manifest.db"))

    bin_ = plistlib.FMT_BINARY
    pasta("so_manifesto_lockdown", manifesto={"Lockdown": {"DeviceName": "Do Lockdown", "ProductVersion": "16.1"}})
    pasta("so_manifesto_sem_lockdown", manifesto={"IsEncrypted": True})
    pasta("nome_branco", info={"Device Name": "   ", "Display Name": "Exibido"})
    pasta("nome_com_brancos", info={"Device Name": " Ana "})
    pasta("nome_inteiro", info={"Device Name": 7, "Display Name": "Outro"})
    for nome, produto in [("se2", "iPhone12,8"), ("fora", "iPhone18,1"), ("curto", "iPhone9,1"),
                          ("ipad", "iPad13,4"), ("minusculo", "iphone12,8"), ("se3", "iPhone14,6")]:
        pasta("modelo_" + nome, info={"Product Type": produto})
    pasta("data_antes_de_1970", info={"Last Backup Date": data_utc(1969, 12, 31, 23, 59, 59)},
          manifesto={"Date": data_utc(2024, 3, 1)}, fmt_info=bin_)
    pasta("data_meio_segundo", info={"Last Backup Date": datetime.datetime(1970, 1, 1, 0, 0, 0, 500000)}, fmt_info=bin_)
    pasta("data_meio_segundo_antes", info={"Last Backup Date": datetime.datetime(1969, 12, 31, 23, 59, 59, 500000)},
          manifesto={}, fmt_info=bin_)
    pasta("data_texto", info={"Last Backup Date": "2020-01-01"}, manifesto={"Date": data_utc(2021, 5, 6, 7, 8, 9)})
    pasta("data_xml", info={"Last Backup Date": data_utc(2023, 3, 8, 20, 26, 40)})
    pasta("cifrado_inteiro", manifesto={"IsEncrypted": 1})
    pasta("cifrado_verdadeiro", manifesto={"IsEncrypted": True})
    pasta("manifest_db_pasta", info={"Device Name": "X"}, manifest_db="pasta")
    pasta("sem_manifest_db", info={"Device Name": "X"}, manifest_db=False)
    pasta("info_quebrado", info_bruto=b"<?xml version='1.0'?><plist><dict><key>a</key>", manifest_db=True)
    pasta("info_lista", info_bruto=plistlib.dumps(["a", "b"]), manifesto={"Lockdown": {"DeviceName": "Da Lista"}})
    pasta("completo", info={"Device Name": "Completo", "Product Type": "iPhone15,4", "Product Version": "17.4.1",
                            "Last Backup Date": data_utc(2024, 5, 1, 10, 0, 0)},
          manifesto={"IsEncrypted": False, "Date": data_utc(2020, 1, 1)})


CASOS = {
    "celular": caso_celular,
    "celular_cifrado": caso_celular_cifrado,
    "simples": caso_simples,
    "cifrado": caso_cifrado,
    "so_info": caso_so_info,
    "so_manifesto_db": caso_so_manifesto_db,
    "sem_tabela": caso_sem_tabela,
    "manifesto_wal": caso_manifesto_wal,
    "cifrado_sem_manifestkey": caso_cifrado_sem_manifestkey,
    "cifrado_manifesto_lixo": caso_cifrado_manifesto_lixo,
    "manifesto_cortado": caso_manifesto_cortado,
    "manifesto_vazio": caso_manifesto_vazio,
    "manifesto_formato": caso_manifesto_formato,
    "cifrado_manifesto_cortado": caso_cifrado_manifesto_cortado,
    "cifrado_manifesto_pagina1": caso_cifrado_manifesto_pagina1,
    "cifrado_sem_tabela": caso_cifrado_sem_tabela,
    "cifrado_hostil": caso_cifrado_hostil,
    "cifrado_files_visao": caso_cifrado_files_visao,
    "cifrado_manifesto_danificado": caso_cifrado_manifesto_danificado,
    "descricao": casos_de_descricao,
}


def main():
    destino = sys.argv[1]
    if os.path.exists(destino):
        shutil.rmtree(destino)
    os.makedirs(destino)
    for nome, fazer in CASOS.items():
        fazer(os.path.join(destino, nome))


if __name__ == "__main__":
    main()
