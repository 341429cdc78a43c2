# Les phrases du programme sur les catégories, les erreurs, les avertissements et le rapport sont dans celular.ftl et comptent ici aussi.
# Ce qui est entre accolades, comme { $n }, est une variable : ne le traduisez pas.
# Le texte entre doubles astérisques, comme **ceci**, s’affiche en gras.

## Barre de titre

tb-so-leitura = Lecture seule · rien n’est écrit sur le téléphone
tb-idioma = Langue
tb-tema = Thème clair/sombre
tb-minimizar = Réduire
tb-maximizar = Agrandir
tb-fechar = Fermer

## Nombres

sem-data = sans date
de-total = { $feitos } sur { $total }
itens =
    { $n ->
        [one] { $n } élément
       *[other] { $n } éléments
    }
duracao = { $min } min { $s } s
qtd-fotos =
    { $n ->
        [one] { $n } photo ou vidéo
       *[other] { $n } photos et vidéos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversation
       *[other] { $n } conversations
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } élément
       *[other] { $n } éléments
    }
qtd-contatos =
    { $n ->
        [one] { $n } contact
       *[other] { $n } contacts
    }
qtd-chamadas =
    { $n ->
        [one] { $n } appel
       *[other] { $n } appels
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } enregistrement
       *[other] { $n } enregistrements
    }
qtd-arquivos =
    { $n ->
        [one] { $n } fichier
       *[other] { $n } fichiers
    }

## Étapes

rail-titulo = Votre sauvetage
rail-versao = Version { $versao }
passo-fonte = Où lire
passo-analise = Ce qui peut être sauvé
passo-salvar = Où enregistrer
passo-pronto = Terminé
passo-fonte-iphone = Sauvegarde de l’iPhone
passo-fonte-android = Android par câble
passo-fonte-pasta = Carte ou dossier
passo-lendo = Lecture…
passo-erro-leitura = Lecture impossible
passo-em-andamento = En cours
passo-erro-salvar = Ça n’a pas marché
passo-escolha-destino = Choisissez où enregistrer
passo-n = Étape { $n } sur 4
origem = Source
origem-dica = Le téléphone et la sauvegarde sont ouverts en lecture seule
origem-so-leitura = lecture seule, jamais modifié

## Commun

cancelar = Annuler
voltar = Retour
tentar-de-novo = Réessayer

## Écran de la source

fonte-titulo = D’où allons-nous sauver ?
fonte-lead = L’app ne fait que lire : rien n’est écrit sur le téléphone ni dans la sauvegarde. Vous voyez tout ce qui peut être sauvé avant de décider.
fonte-rodape = Tout reste sur votre ordinateur. Rien ne part sur Internet.
fonte-seguir = Voir ce qui peut être sauvé
aba-iphone = iPhone ou iPad
aba-iphone-sub = Par la sauvegarde faite sur le PC
aba-android = Android
aba-android-sub = Par le câble USB
aba-pasta = Carte ou dossier
aba-pasta-sub = Carte SD, clé USB ou copie du téléphone
iphone-escolher-pasta = Choisir le dossier de la sauvegarde de l’iPhone
iphone-procurando = Recherche des sauvegardes sur cet ordinateur…
iphone-vazio-titulo = Aucune sauvegarde d’iPhone sur cet ordinateur
iphone-vazio-texto = L’iPhone ne laisse pas les programmes le lire directement : le chemin passe par une sauvegarde, qui est gratuite. L’app cherche les sauvegardes dans { "~/Library/Application Support/MobileSync/Backup" }. Sous Linux, la sauvegarde se fait avec idevicebackup2 (paquet Debian libimobiledevice-utils) : l’iPhone branché par le câble et « Se fier » touché, lancez { "idevicebackup2 backup --full" } suivi d’un dossier. Si c’est un autre dossier, choisissez avec « Choisir un autre dossier de sauvegarde » celui qu’il crée dedans, qui porte l’identifiant de l’iPhone.
iphone-ver-passos = Voir le pas à pas
iphone-backups = Sauvegardes
iphone-backup-de = Sauvegarde du { $data }
iphone-data-desconhecida = Date inconnue
iphone-criptografado = Chiffrée
iphone-incompleto = Incomplète
iphone-senha = Mot de passe de la sauvegarde
iphone-senha-dica = Le mot de passe choisi en activant le chiffrement
iphone-senha-nota = C’est le mot de passe de la sauvegarde, pas celui de l’iPhone. L’app ne garde ni n’envoie le mot de passe. Sans lui, impossible d’ouvrir une sauvegarde chiffrée.
iphone-outra-pasta = Choisir un autre dossier de sauvegarde
iphone-como-backup = Comment faire une nouvelle sauvegarde
android-antes-titulo = Avant la première utilisation avec Android
android-antes-texto = Pour dialoguer avec le téléphone par le câble, l’app utilise les outils officiels de Google (Android SDK Platform-Tools, environ 7 Mo). Ils ne sont pas dans l’installateur : ils sont téléchargés directement depuis les serveurs de Google, une seule fois.
android-concordo = J’accepte de télécharger les outils de Google.
android-concordo-termos = Le téléchargement suit les conditions de Google
android-concordo-fim = ; aucune de mes données n’est envoyée.
android-baixar = Télécharger depuis Google
android-celulares = Téléphones
android-procurando = Recherche du téléphone…
android-procurando-sub = Branchez le câble et suivez les étapes ci-dessous.
android-pronto = Prêt
android-permitir = Touchez « Autoriser » sur le téléphone
android-sem-resposta = Pas de réponse : débranchez et rebranchez le câble
android-sem-permissao = Pas d’autorisation d’accès
android-sem-permissao-nota = Le système ne donne pas à ce programme l’accès au téléphone par USB. Sous Linux, on l’accorde en général en ajoutant votre utilisateur au groupe **plugdev** et en installant la règle udev du fabricant du téléphone ; ensuite, fermez la session, rouvrez-la, puis débranchez et rebranchez le câble.
android-preparar = Comment préparer le téléphone (une seule fois)
android-passo-1 = Dans **Paramètres › À propos du téléphone**, touchez 7 fois **Numéro de build** (sur certains appareils, il est dans « Informations sur le logiciel »).
android-passo-2 = Revenez en arrière et ouvrez **Options pour les développeurs**. Activez le **Débogage USB**.
android-passo-3 = Branchez le câble sur le PC (un câble de données, pas seulement de charge) et déverrouillez le téléphone.
android-passo-4 = À la question « Autoriser le débogage USB ? », cochez « Toujours autoriser » et touchez **Autoriser**.
android-tela-quebrada-nota = Écran cassé ? Vous pouvez utiliser une souris avec un adaptateur OTG. Après le sauvetage, vous pouvez désactiver le débogage USB dans les mêmes options.
android-procurar = Chercher à nouveau
android-guia-tela = Écran cassé
android-guia-pc = Le PC ne reconnaît pas le téléphone
pasta-titulo = Carte mémoire, clé USB ou dossier
pasta-texto = L’app trie les photos, vidéos, audios WhatsApp et documents, les range par mois et rend leur nom d’origine aux fichiers de la corbeille d’Android. Les photos effacées de la carte sont l’affaire de Corvane, qui cherche les fichiers effacés sur les cartes et les disques.
pasta-escolher = Choisir la carte ou le dossier
pasta-escolher-outra = Choisir un autre

## Écran de l’analyse

lendo-titulo = Lecture du téléphone
lendo-nota = Lecture seule : rien n’est modifié. Les téléphones avec beaucoup de photos peuvent prendre quelques minutes.
erro-leitura-titulo = Lecture impossible
erro-leitura-adb = Vérifiez que le téléphone est toujours déverrouillé et le câble branché. Si le téléphone redemande, touchez « Autoriser ».
analise-backup-de = sauvegarde du { $data }
analise-titulo = Voici ce qui peut être sauvé
analise-vazia = Je n’ai rien trouvé à sauver
analise-vazia-nota = Vérifiez que vous avez choisi la bonne sauvegarde ou le bon dossier. Une sauvegarde très ancienne ou vide peut ne contenir ni photos ni conversations.
analise-salvar-cat = Enregistrer { $categoria }
analise-na-lixeira = { $n } dans la corbeille
analise-outro-celular = Un autre téléphone
analise-marcados =
    { $n ->
        [one] { $n } élément coché
       *[other] { $n } éléments cochés
    }
analise-seguir = Choisir où enregistrer
previa = Aperçu
previa-mais = Afficher plus
previa-lixeira = Corbeille
previa-mensagens =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    }
previa-anexos =
    { $n ->
        [one] { $n } pièce jointe
       *[other] { $n } pièces jointes
    }

## Écran d’enregistrement

salvar-titulo = Où enregistrer ?
salvar-salvando = Enregistrement sur votre PC
salvar-lead = Tout va dans un nouveau dossier, au nom de l’appareil et à la date. Rien n’est écrasé, et chaque fichier est vérifié après son écriture.
salvar-destino = Dossier de destination
salvar-escolher = Choisir où enregistrer
salvar-trocar = Changer
salvar-espaco = Il faut de la place pour environ { $tamanho }. Un disque externe est une bonne idée pour garder une deuxième copie.
salvar-como-conversas = Chaque conversation devient une page qui s’ouvre dans le navigateur, avec les photos et les audios à côté
salvar-como-contatos = { $contatos }.vcf (s’ouvre dans Outlook, Google et les téléphones) et un tableur
salvar-como-chamadas = Tableur { $chamadas }.csv
salvar-como-fotos = Rangées par mois
salvar-como-outros = Dans le dossier de la catégorie
salvar-comecando = Démarrage…
salvar-tudo = Tout enregistrer

## Écran du rapport

pronto-titulo = Tout est enregistré sur votre PC
pronto-com-avisos = Enregistré, avec quelques avertissements
pronto-lead = { $itens } éléments et { $arquivos } fichiers ({ $tamanho }), chacun vérifié par SHA-256 après écriture.
pronto-pasta = Dossier du sauvetage
pronto-abrir-pasta = Ouvrir le dossier
pronto-ver-relatorio = Voir le rapport
pronto-atencao = Ce qui demande votre attention
pronto-segunda-copia = Gardez une deuxième copie de ce dossier sur un disque externe ou dans le cloud. Une seule copie, sur un seul ordinateur, peut encore se perdre.
pronto-outro-celular = Sauver un autre téléphone

## Données d’exemple (seulement dans la démonstration, hors du programme)

ex-aparelho-iphone = iPhone d’Anne
ex-aparelho-ipad = iPad de Béa
ex-gravacao = Enregistrement
ex-problema = le fichier a cessé de répondre au milieu de la copie
ex-contatos = Anne Martin|Bruno Petit|Claire Durand|Denis Moreau|Élise Robert|François Simon|Gaëlle Michel
ex-conversas = Famille|Travail|Maman|Foot du jeudi|Voisins
ex-trechos = J’arrive à 8 h, attends-moi au portail|J’ai envoyé le fichier par e-mail|Bisous, à dimanche !|Qui apporte le ballon ?|L’eau revient à 14 h
